import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength"

// Both runs' stroke-length histograms, whole run and selection; hiding the zero bins
// recomputes both runs' distributions, the comparison run's even before one is loaded.
Chart_StrokeLengthView {
    objectName: "compStrokeLengthChart"
    runData2: jolComparRun
    flagPrefix: "r1StrokeLengthDistSusp"
    flagPrefix2: "r2StrokeLengthDistSusp"
    chartTypeFlag: "compStrokeLengthChartType"
    gridFlag: "compStrokeLengthMoreGrids"
    hideZerosFlag: "compStrokeLengthDistHideZeros"
    viewModel: JolSM.compView
    configureNames: ["suspension", "travel", "leverage", "hide_zero_strokeLength"]
    syncSelection: true
}
