import QtQuick 2.15
import JolTypes 1.0
import "Common"

// The deep-stroke chart in its own window, with the legend and the chart type.
ChartDialog {
    objectName: "deepStrokeDialog"
    winTitle: qsTr("Deep stroke distribution")
    chartComponent: Chart_DeepStrokeView {
        objectName: "deepStrokeDialogChart"
        inDialog: true
    }

    SuspLegendPanel {
        flagPrefix: "strokeLengthDistSusp"
        withSelection: true
        byRunType: true
    }
    ChartTypePanel {
        typeFlag: "strokeLengthChartType"
    }
}
