import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength/Common"

// The comparison's stroke-length chart in its own window, with the legend, the chart type,
// the zoom and the hide-zero tool.
ChartDialog {
    objectName: "compStrokeLengthDialog"
    zoomShown: true
    winTitle: qsTr("Stroke length distribution")
    chartComponent: Chart_CompStrokeLength {
        objectName: "compStrokeLengthDialogChart"
        inDialog: true
    }

    CompSuspLegendPanel {
        run1Prefix: "r1StrokeLengthDistSusp"
        run2Prefix: "r2StrokeLengthDistSusp"
        withSelection: true
    }
    ChartTypePanel {
        typeFlag: "compStrokeLengthChartType"
    }
}
