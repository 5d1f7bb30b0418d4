import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"

// The delta chart enlarged, beside its controls.
// The chart is made when the window first opens, so a window never opened holds no chart nor
// the series it reads; it is kept from then on.
DialogWindow {
    id: dialog

    readonly property Item chartItem: chartLoader.item
    property alias controls: controls

    winTitle: qsTr("Delta time")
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

        Controls_CompDelta {
            id: controls
            deltaChart: dialog.chartItem
        }
        Loader {
            id: chartLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: false
            sourceComponent: Chart_CompDelta {
                objectName: "compDeltaChartEnlarged"
                refreshing: dialog.visible
            }
        }
    }
}
