import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength/Common"

// The comparison's deep-stroke chart in its own window, with the legend and the chart type.
ChartDialog {
    objectName: "compDeepStrokeDialog"
    winTitle: qsTr("Deep stroke distribution")
    chartComponent: Chart_CompDeepStroke {
        objectName: "compDeepStrokeDialogChart"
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
