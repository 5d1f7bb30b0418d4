import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength"

// Both runs' deep-stroke counts, whole run and selection, over the main run's travel.
Chart_DeepStrokeView {
    objectName: "compDeepStrokeChart"
    runData2: jolComparRun
    flagPrefix: "r1StrokeLengthDistSusp"
    flagPrefix2: "r2StrokeLengthDistSusp"
    chartTypeFlag: "compStrokeLengthChartType"
    gridFlag: "compStrokeLengthMoreGrids"
    viewModel: JolSM.compView
    configureNames: ["suspension", "travel", "leverage", "hide_zero_strokeLength"]
    syncSelection: true
}
