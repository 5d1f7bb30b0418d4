import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength/Common"
import "../StrokeLength"

// The comparison's balance chart in its own window, with the legend and the zoom.
ChartDialog {
    objectName: "compDynamicBalanceDialog"
    winTitle: qsTr("Dynamic balance")
    zoomShown: true
    chartComponent: Chart_CompDynamicBalance {
        objectName: "compDynamicBalanceDialogChart"
        inDialog: true
    }

    CompSuspLegendPanel {
        run1Prefix: "compR1DynamicBalanceSusp"
        run2Prefix: "compR2DynamicBalanceSusp"
    }
}
