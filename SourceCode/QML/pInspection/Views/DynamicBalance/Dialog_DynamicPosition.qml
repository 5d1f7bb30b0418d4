import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength/Common"

// The position chart in its own window, with the legend and the zoom.
ChartDialog {
    objectName: "dynamicPositionDialog"
    winTitle: qsTr("Dynamic position")
    zoomShown: true
    chartComponent: Chart_DynamicPosition {
        objectName: "dynamicPositionDialogChart"
        inDialog: true
    }

    SuspLegendPanel {
        flagPrefix: "dynamicBalanceSusp"
    }
}
