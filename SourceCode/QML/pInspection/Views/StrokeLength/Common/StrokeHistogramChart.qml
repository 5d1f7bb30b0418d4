import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Custom"
import "../../Interactors"

// The eight stroke histograms of one family of columns (family + "_xAxis", family + k and
// family + k + "_Selection"): the whole-run series of suspensions 1 to 4, then their
// selection series, each shown with its stroke-length flag, over one left axis that never
// ends below 4; the vertical origin line and an interactor over the plot.
ViewChart {
    id: root

    property string family: ""
    property alias yAxis: axis
    // The axis top the flags and the series give; the dialog's zoom starts from it.
    readonly property real computedAxisMax: ceilOfShown(4, [
        [s1, UiLogic.strokeLengthDistSusp1Checked], [s2, UiLogic.strokeLengthDistSusp2Checked],
        [s3, UiLogic.strokeLengthDistSusp3Checked], [s4, UiLogic.strokeLengthDistSusp4Checked],
        [sel1, UiLogic.strokeLengthDistSusp1SelecChecked], [sel2, UiLogic.strokeLengthDistSusp2SelecChecked],
        [sel3, UiLogic.strokeLengthDistSusp3SelecChecked], [sel4, UiLogic.strokeLengthDistSusp4SelecChecked]])
    readonly property string unitText: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent ? "(%)" : "(mm)"
    readonly property string travelWord: CppUiLogic.suspTravelType === SuspTravelType.Suspension
                                         ? qsTr("Suspension") : qsTr("Wheel")
    property alias interactor: interactor
    // The overlay that takes the pointer (the top one).
    property Item clickLayer: interactor

    function column(name) {
        return DataFields[family + name]
    }

    viewModel: JolSM.strokeLengthView
    series: [s1, s2, s3, s4, sel1, sel2, sel3, sel4]
    rangeBehavior: JolChart.FullRange

    Connections {
        target: root.enabled ? UiLogic : null
        function onStrokeLengthChartTypeChanged() { root.scheduleRedraw() }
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
        objectName: "series" + susp + (selection ? "_selection" : "")
        chartType: UiLogic.strokeLengthChartType
        shown: UiLogic["strokeLengthDistSusp" + susp + (selection ? "SelecChecked" : "Checked")]
    }

    HistSeries { id: s1; susp: 1; model: root.runModel; axis: axis; chartColor: root.colour("susp1"); xColumn: root.column("_xAxis"); yColumn: root.column("1") }
    HistSeries { id: s2; susp: 2; model: root.runModel; axis: axis; chartColor: root.colour("susp2"); xColumn: root.column("_xAxis"); yColumn: root.column("2") }
    HistSeries { id: s3; susp: 3; model: root.runModel; axis: axis; chartColor: root.colour("susp3"); xColumn: root.column("_xAxis"); yColumn: root.column("3") }
    HistSeries { id: s4; susp: 4; model: root.runModel; axis: axis; chartColor: root.colour("susp4"); xColumn: root.column("_xAxis"); yColumn: root.column("4") }
    HistSeries { id: sel1; susp: 1; selection: true; model: root.runModel; axis: axis; chartColor: root.colour("susp1"); xColumn: root.column("_xAxis"); yColumn: root.column("1_Selection") }
    HistSeries { id: sel2; susp: 2; selection: true; model: root.runModel; axis: axis; chartColor: root.colour("susp2"); xColumn: root.column("_xAxis"); yColumn: root.column("2_Selection") }
    HistSeries { id: sel3; susp: 3; selection: true; model: root.runModel; axis: axis; chartColor: root.colour("susp3"); xColumn: root.column("_xAxis"); yColumn: root.column("3_Selection") }
    HistSeries { id: sel4; susp: 4; selection: true; model: root.runModel; axis: axis; chartColor: root.colour("susp4"); xColumn: root.column("_xAxis"); yColumn: root.column("4_Selection") }

    AxisOrigin {
        objectName: "originLine"
        horizontalOrigin: false
        axis: axis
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
