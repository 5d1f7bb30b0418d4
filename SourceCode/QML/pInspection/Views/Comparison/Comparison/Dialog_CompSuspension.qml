import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"

// The channel chart enlarged, beside its legend, with its own alignment toggle.
// The chart is made when the window first opens, so a window never opened holds no chart nor
// the series it reads; it is kept from then on.
DialogWindow {
    id: dialog

    readonly property Item chartItem: chartLoader.item
    property alias controls: controls

    winTitle: qsTr("Comparison")
    onVisibleChanged: {
        if (!visible)
            return
        chartLoader.active = true
        chartItem.refresh(true)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Controls_CompSuspension {
            id: controls
            channelChart: dialog.chartItem
        }
        Loader {
            id: chartLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: false
            sourceComponent: Chart_CompSuspension {
                objectName: "compChannelChartEnlarged"
                enlarged: true
                refreshing: dialog.visible
            }
        }
    }
}
