import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"

// The channel chart enlarged, beside its legend, with its own alignment toggle.
DialogWindow {
    id: dialog

    property alias chartItem: channelChart
    property alias controls: controls

    winTitle: qsTr("Comparison")
    onVisibleChanged: {
        if (visible)
            channelChart.refresh(true)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Controls_CompSuspension {
            id: controls
            channelChart: channelChart
        }
        Chart_CompSuspension {
            id: channelChart
            objectName: "compChannelChartEnlarged"
            enlarged: true
            refreshing: dialog.visible
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
