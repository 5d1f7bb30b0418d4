import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Custom"
import "../../Interactors"

// The eight stroke histograms of one family of columns (family + "_xAxis", family + k and
// family + k + "_Selection"): the whole-run series of suspensions 1 to 4, then their
// selection series, each shown with its stroke-length flag, over one left axis that never
// ends below 4; the vertical origin line and an interactor over the plot. With a second run
// (runData2) its eight series follow, under their own flags (flagPrefix2) and colours.
ViewChart {
    id: root

    property string family: ""
    property alias yAxis: axis
    // The UiLogic flags: series (prefix + k + "Checked" or "SelecChecked"), chart type, grid.
    property string flagPrefix: "strokeLengthDistSusp"
    property string flagPrefix2: ""
    property string chartTypeFlag: "strokeLengthChartType"
    property string gridFlag: "strokeLengthMoreGrids"
    readonly property bool moreGrids: UiLogic[gridFlag] === true
    readonly property var run1Series: [s1, s2, s3, s4, sel1, sel2, sel3, sel4]
    readonly property var run2Series: [r2s1, r2s2, r2s3, r2s4, r2sel1, r2sel2, r2sel3, r2sel4]
    // The axis top the flags and the series give; the dialog's zoom starts from it.
    readonly property real computedAxisMax: ceilOfShown(4, series.map(function (s) { return [s, s.shown] }))
    // The travel type and unit of the histograms: the window's, or a report page's.
    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    readonly property string unitText: suspTravelUnit === SuspTravelUnit.Percent ? "(%)" : "(mm)"
    readonly property string travelWord: suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension") : qsTr("Wheel")
    property alias interactor: interactor
    // The overlay that takes the pointer (the top one).
    property Item clickLayer: interactor
    // The first bin edge of each run's suspensions 1 to 4, where a family's suspensions have
    // edges of their own; empty when they share suspension 1's (the x column).
    property var firstEdges: []

    function column(name) {
        return DataFields[family + name]
    }

    // How far a series' bars stand from the x column's edges (suspension 1's of its run).
    function xOffsetOf(run, susp) {
        var edges = firstEdges.length >= run ? firstEdges[run - 1] : null
        return edges && edges.length >= susp ? edges[susp - 1] - edges[0] : 0
    }

    viewModel: JolSM.strokeLengthView
    series: runData2 ? run1Series.concat(run2Series) : run1Series
    rangeBehavior: JolChart.FullRange

    readonly property int chartType: UiLogic[chartTypeFlag]
    onChartTypeChanged: if (enabled) scheduleRedraw()

    Connections {
        target: root.enabled ? UiLogic : null
        function onStrokeLengthSyncSelecChanged() { root.scheduleRedraw() }
    }

    JolAxis {
        id: axis
        axisPosition: JolAxis.AxisLeft
        axisMin: 0
        axisMax: root.computedAxisMax
        decimalNumbers: 0
    }

    component HistSeries: FlagSeries {
        property int susp: 1
        property bool selection: false
        property int run: 1
        readonly property string prefix: run === 1 ? root.flagPrefix : root.flagPrefix2
        objectName: (run === 1 ? "" : "run2_") + "series" + susp + (selection ? "_selection" : "")
        chartType: root.chartType
        shown: prefix !== "" && (run === 1 || root.runModel2 !== null)
               && UiLogic[prefix + susp + (selection ? "SelecChecked" : "Checked")] === true
        xColumn: root.column("_xAxis")
        xOffset: root.xOffsetOf(run, susp)
        yColumn: root.column(susp + (selection ? "_Selection" : ""))
        axis: root.yAxis
    }

    HistSeries { id: s1; susp: 1; model: root.runModel; chartColor: root.colour("susp1") }
    HistSeries { id: s2; susp: 2; model: root.runModel; chartColor: root.colour("susp2") }
    HistSeries { id: s3; susp: 3; model: root.runModel; chartColor: root.colour("susp3") }
    HistSeries { id: s4; susp: 4; model: root.runModel; chartColor: root.colour("susp4") }
    HistSeries { id: sel1; susp: 1; selection: true; model: root.runModel; chartColor: root.colour("susp1") }
    HistSeries { id: sel2; susp: 2; selection: true; model: root.runModel; chartColor: root.colour("susp2") }
    HistSeries { id: sel3; susp: 3; selection: true; model: root.runModel; chartColor: root.colour("susp3") }
    HistSeries { id: sel4; susp: 4; selection: true; model: root.runModel; chartColor: root.colour("susp4") }
    HistSeries { id: r2s1; run: 2; susp: 1; model: root.runModel2; chartColor: root.colour2("susp1") }
    HistSeries { id: r2s2; run: 2; susp: 2; model: root.runModel2; chartColor: root.colour2("susp2") }
    HistSeries { id: r2s3; run: 2; susp: 3; model: root.runModel2; chartColor: root.colour2("susp3") }
    HistSeries { id: r2s4; run: 2; susp: 4; model: root.runModel2; chartColor: root.colour2("susp4") }
    HistSeries { id: r2sel1; run: 2; susp: 1; selection: true; model: root.runModel2; chartColor: root.colour2("susp1") }
    HistSeries { id: r2sel2; run: 2; susp: 2; selection: true; model: root.runModel2; chartColor: root.colour2("susp2") }
    HistSeries { id: r2sel3; run: 2; susp: 3; selection: true; model: root.runModel2; chartColor: root.colour2("susp3") }
    HistSeries { id: r2sel4; run: 2; susp: 4; selection: true; model: root.runModel2; chartColor: root.colour2("susp4") }

    AxisOrigin {
        objectName: "originLine"
        horizontalOrigin: false
        axis: root.yAxis
        chartColor: Palette.origin
    }

    JolInteractor {
        id: interactor
        x: root.plotArea.x
        y: root.plotArea.y
        width: root.plotArea.width
        height: root.plotArea.height
        chart: root
    }

    Connections {
        target: root.clickLayer ? root.clickLayer.mouseArea : null
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.LeftButton && !root.inDialog)
                root.openFullRequested()
        }
    }
}
