import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength/Common"
import "../StrokeLength"

// The comparison's position chart in its own window, with the legend and the zoom.
ChartDialog {
    objectName: "compDynamicPositionDialog"
    winTitle: qsTr("Dynamic position")
    zoomShown: true
    chartComponent: Chart_CompDynamicPosition {
        objectName: "compDynamicPositionDialogChart"
        inDialog: true
    }

    CompSuspLegendPanel {
        run1Prefix: "compR1DynamicBalanceSusp"
        run2Prefix: "compR2DynamicBalanceSusp"
    }
}
