import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Custom"
import "../../../CustomControls/DialogCharts"
import "../Interactors"
import "../StrokeLength/Common"

// Peak velocity of every counted stroke (compressions above zero, rebounds below) against a
// per-stroke column family (xFamily + k), with a least-squares line per half for suspensions
// 1 and 2. The balance figures compare the rear line's slope with the front one's.
ViewChart {
    id: root

    property string xFamily: ""
    // The UiLogic property of the chart's synchronisation.
    property string syncFlagName: ""
    readonly property bool syncFlag: syncFlagName !== "" && UiLogic[syncFlagName] === true
    // configureCharts names the chart answers; empty: every name.
    property var configureNames: []
    // Tools at the top right instead of the top left.
    property bool toolsOnRight: false
    property string infoText: ""

    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property bool millim: CppUiLogic.suspTravelUnit === SuspTravelUnit.Millim
    readonly property string unitText: millim ? "(mm)" : "(%)"
    readonly property real xMaxValue: millim && wheel ? Math.max(notesTravel(0, false), notesTravel(1, true))
                                    : millim && CppUiLogic.suspTravelType === SuspTravelType.Suspension
                                      ? Math.max(notesTravel(0, false), notesTravel(1, false)) : 100
    readonly property real velocityMaxValue: Math.trunc(100 + Math.max(
        finite(runModel ? runModel.susp1VelocityMax : 0), finite(runModel ? runModel.susp2VelocityMax : 0),
        finite(runModel ? runModel.susp3VelocityMax : 0), finite(runModel ? runModel.susp4VelocityMax : 0))
        * zoomLevel)
    readonly property real velocityMinValue: Math.trunc(-100 + Math.min(
        finite(runModel ? runModel.susp1VelocityMin : 0), finite(runModel ? runModel.susp2VelocityMin : 0),
        finite(runModel ? runModel.susp3VelocityMin : 0), finite(runModel ? runModel.susp4VelocityMin : 0))
        * zoomLevel)

    // Slope departure of the rear line from the front line, upper and lower half (%); not a
    // number when the front slope is 0 or a fit is not finite.
    property double comprBalanceTop: 0
    property double comprBalanceBottom: 0

    property alias axis: velocityAxis
    property alias fitTop1: fitTop1
    property alias fitBottom1: fitBottom1
    property alias fitTop2: fitTop2
    property alias fitBottom2: fitBottom2
    property alias interactor: interactor
    property alias tools: tools

    function balance(s1, s2) {
        return isFinite(s1) && isFinite(s2) && s1 !== 0 ? -(1 - s2 / s1) * 100 : NaN
    }

    function balanceText(value) {
        return isFinite(value) ? value.toFixed(2) + "%" : "-"
    }

    // The stroke rows the fits cover: the selection's share of suspension 1's strokes while
    // synchronised, else all of them.
    function fitRange() {
        var n = s1.dataSize
        return syncFlag ? [Math.trunc(SelecMgr.selectionFromAxis * n), Math.trunc(SelecMgr.selectionToAxis * n)]
                        : [0, n]
    }

    function fitsOf(k, range) {
        var x = DataFields[xFamily + k]
        var y = DataFields["SuspCompressReboundMaxVelocity" + k]
        return [runModel.getBestFitForColumnsPerHalf(x, y, range[0], range[1]),
                runModel.getBestFitForColumnsPerHalf(x, y, range[0], range[1], false)]
    }

    // Hands each fit (x: slope, y: intercept) to its line and derives the balance figures.
    function applyFits(top1, bottom1, top2, bottom2) {
        var fits = [[fitTop1, top1], [fitBottom1, bottom1], [fitTop2, top2], [fitBottom2, bottom2]]
        for (var i = 0; i < fits.length; ++i) {
            var line = fits[i][0]
            var fit = fits[i][1]
            line.fitFinite = isFinite(fit.x) && isFinite(fit.y)
            line.bestFitModel.updateRowsFromValues(fit.x, fit.y)
        }
        comprBalanceTop = balance(top1.x, top2.x)
        comprBalanceBottom = balance(bottom1.x, bottom2.x)
    }

    function configure(name) {
        if (configureNames.length === 0 || configureNames.indexOf(name) >= 0)
            applyJolSelection()
    }

    function zoomX(sign) {
        xMax = sign > 0 ? stepDown(xMax, 10) : sign < 0 ? xMax + 10
                                                                   : Qt.binding(function () { return root.xMaxValue })
        updateJolChart()
    }

    function zoomY(sign) {
        if (sign > 0) {
            if (velocityAxis.axisMax - 200 > 0) {
                velocityAxis.axisMax -= 200
                velocityAxis.axisMin += 200
            }
        } else if (sign < 0) {
            velocityAxis.axisMax += 200
            velocityAxis.axisMin -= 200
        } else {
            velocityAxis.axisMax = Qt.binding(function () { return root.velocityMaxValue })
            velocityAxis.axisMin = Qt.binding(function () { return root.velocityMinValue })
        }
        updateJolChart()
    }

    viewModel: JolSM.dynamicBalanceView
    series: [s1, s2, s3, s4]
    xMin: 0
    xMax: xMaxValue
    syncSelection: syncFlag

    onSelectionApplied: {
        if (!runModel)
            return
        var range = fitRange()
        var f1 = fitsOf(1, range)
        var f2 = fitsOf(2, range)
        applyFits(f1[0], f1[1], f2[0], f2[1])
    }

    onSyncFlagChanged: {
        if (enabled)
            syncTimer.restart()
    }

    Timer {
        id: syncTimer
        interval: 100
        onTriggered: {
            root.jolApplySelection()
            root.updateChart()
        }
    }

    JolAxis {
        id: velocityAxis
        label: (root.wheel ? qsTr("Wheel velocity") : qsTr("Suspension velocity")) + " (mm/s)"
        axisPosition: JolAxis.AxisLeft
        axisMin: root.velocityMinValue
        axisMax: root.velocityMaxValue
        decimalNumbers: 0
        tickStyle: JolAxis.TickStepStyle
        tickCount: 500
        bottomStartForTicks: Math.trunc(axisMin / 500) * 500
    }

    component StrokeSeries: FlagSeries {
        property int susp: 1
        objectName: "series" + susp
        chartType: UiLogic.dynamicBalanceChartType
        shown: UiLogic["dynamicBalanceSusp" + susp + "Checked"]
        yColumn: DataFields["SuspCompressReboundMaxVelocity" + susp]
    }

    StrokeSeries { id: s1; susp: 1; model: root.runModel; axis: velocityAxis; chartColor: root.colour("susp1_t"); xColumn: DataFields[root.xFamily + 1] }
    StrokeSeries { id: s2; susp: 2; model: root.runModel; axis: velocityAxis; chartColor: root.colour("susp2_t"); xColumn: DataFields[root.xFamily + 2] }
    StrokeSeries { id: s3; susp: 3; model: root.runModel; axis: velocityAxis; chartColor: root.colour("susp3_t"); xColumn: DataFields[root.xFamily + 3] }
    StrokeSeries { id: s4; susp: 4; model: root.runModel; axis: velocityAxis; chartColor: root.colour("susp4_t"); xColumn: DataFields[root.xFamily + 4] }

    AxisOrigin {
        objectName: "originLine"
        horizontalOrigin: true
        axis: velocityAxis
        chartColor: Palette.origin
    }

    component FitLine: BestFitLine {
        // A fit over fewer than two strokes is not finite and draws nothing.
        property bool fitFinite: true
        property bool shown: true
        visible: shown && fitFinite
    }

    FitLine { id: fitTop1; objectName: "fitTop1"; axis: velocityAxis; chartColor: root.colour("susp1"); shown: UiLogic.dynamicBalanceSusp1Checked }
    FitLine { id: fitBottom1; objectName: "fitBottom1"; axis: velocityAxis; chartColor: root.colour("susp1"); shown: UiLogic.dynamicBalanceSusp1Checked }
    FitLine { id: fitTop2; objectName: "fitTop2"; axis: velocityAxis; chartColor: root.colour("susp2"); shown: UiLogic.dynamicBalanceSusp2Checked }
    FitLine { id: fitBottom2; objectName: "fitBottom2"; axis: velocityAxis; chartColor: root.colour("susp2"); shown: UiLogic.dynamicBalanceSusp2Checked }

    JolInteractor {
        id: interactor
        x: root.plotArea.x
        y: root.plotArea.y
        width: root.plotArea.width
        height: root.plotArea.height
        chart: root
        zoomEnabled: true
    }

    Connections {
        target: interactor.mouseArea
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.LeftButton && !root.inDialog)
                root.openFullRequested()
        }
    }

    ChartToolsContainer {
        id: tools
        x: root.toolsOnRight ? root.plotArea.x + root.plotArea.width - width : root.plotArea.x
        y: root.plotArea.y

        Row {
            ChartToolButton {
                objectName: "syncButton"
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                checked: root.syncFlag
                onClicked: UiLogic[root.syncFlagName] = !root.syncFlag
            }
            ChartToolButton {
                visible: !root.inDialog
                btnIcon: "open_in_full"
                text: qsTr("Open in full (Double click on chart)")
                onClicked: root.openFullRequested()
            }
            ChartInfoToolButton {
                visible: !root.inDialog
                hintText: root.infoText
            }
        }
    }
}
