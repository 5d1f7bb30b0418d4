import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"

// The delta chart enlarged, beside its controls.
DialogWindow {
    id: dialog

    property alias chartItem: deltaChart
    property alias controls: controls

    winTitle: qsTr("Delta time")
    onVisibleChanged: {
        if (visible)
            deltaChart.refresh(true)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Controls_CompDelta {
            id: controls
            deltaChart: deltaChart
        }
        Chart_CompDelta {
            id: deltaChart
            objectName: "compDeltaChartEnlarged"
            refreshing: dialog.visible
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
