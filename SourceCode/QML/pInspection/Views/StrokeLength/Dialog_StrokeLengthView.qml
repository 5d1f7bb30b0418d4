import QtQuick 2.15
import JolTypes 1.0
import "Common"

// The stroke-length chart in its own window, with the legend, the chart type and the zoom.
ChartDialog {
    id: dialog

    objectName: "strokeLengthDialog"
    zoomShown: true
    winTitle: qsTr("Stroke length distribution")
    chartComponent: Chart_StrokeLengthView {
        objectName: "strokeLengthDialogChart"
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
