import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Custom"
import "../../../CustomControls/DialogCharts"
import "../Interactors"
import "../StrokeLength/Common"

// Peak velocity of every counted stroke (compressions above zero, rebounds below) against a
// per-stroke column family (xFamily + k), with a least-squares line per half for suspensions
// 1 and 2. The balance figures compare the rear line's slope with the front one's. With a
// second run (runData2) its strokes and lines follow, under their own flags (flagPrefix2).
ViewChart {
    id: root

    property string xFamily: ""
    // The UiLogic flags of the suspensions: prefix + k + "Checked".
    property string flagPrefix: "dynamicBalanceSusp"
    property string flagPrefix2: ""
    // Each suspension's fits over its own strokes' share instead of suspension 1's.
    property bool ownStrokeCount: false
    // The UiLogic property of the chart's synchronisation.
    property string syncFlagName: ""
    readonly property bool syncFlag: syncFlagName !== "" && UiLogic[syncFlagName] === true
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
    property double comprBalanceTop2: NaN
    property double comprBalanceBottom2: NaN

    property alias axis: velocityAxis
    property alias fitTop1: fitTop1
    property alias fitBottom1: fitBottom1
    property alias fitTop2: fitTop2
    property alias fitBottom2: fitBottom2
    property alias r2FitTop1: r2FitTop1
    property alias r2FitBottom1: r2FitBottom1
    property alias r2FitTop2: r2FitTop2
    property alias r2FitBottom2: r2FitBottom2
    property alias interactor: interactor
    property alias tools: tools

    // Every stroke of a long run is a point of its lines, joined across the plot: painted on
    // the pool from far fewer rows than a line over time.
    backgroundRows: 20000

    function balance(s1, s2) {
        return isFinite(s1) && isFinite(s2) && s1 !== 0 ? -(1 - s2 / s1) * 100 : NaN
    }

    function balanceText(value) {
        return isFinite(value) ? value.toFixed(2) + "%" : "-"
    }

    // The stroke rows a fit covers: the selection's share of n strokes while synchronised,
    // else all of them.
    function fitRange(n) {
        return syncFlag ? [Math.trunc(SelecMgr.selectionFromAxis * n), Math.trunc(SelecMgr.selectionToAxis * n)]
                        : [0, n]
    }

    function fitsOf(model, k, range) {
        var x = DataFields[xFamily + k]
        var y = DataFields["SuspCompressReboundMaxVelocity" + k]
        return [model.getBestFitForColumnsPerHalf(x, y, range[0], range[1]),
                model.getBestFitForColumnsPerHalf(x, y, range[0], range[1], false)]
    }

    // The four fits of one run, from its model and its suspension 1 and 2 series.
    function runFits(model, first, second) {
        var range1 = fitRange(first.dataSize)
        var range2 = ownStrokeCount ? fitRange(second.dataSize) : range1
        return fitsOf(model, 1, range1).concat(fitsOf(model, 2, range2))
    }

    // Hands each fit (x: slope, y: intercept) of a run (1 unless given) to its line and
    // derives that run's balance figures.
    function applyFits(top1, bottom1, top2, bottom2, run) {
        var second = run === 2
        var lines = second ? [r2FitTop1, r2FitBottom1, r2FitTop2, r2FitBottom2] : [fitTop1, fitBottom1, fitTop2, fitBottom2]
        var fits = [top1, bottom1, top2, bottom2]
        for (var i = 0; i < fits.length; ++i) {
            lines[i].fitFinite = isFinite(fits[i].x) && isFinite(fits[i].y)
            lines[i].bestFitModel.updateRowsFromValues(fits[i].x, fits[i].y)
        }
        if (second) {
            comprBalanceTop2 = balance(top1.x, top2.x)
            comprBalanceBottom2 = balance(bottom1.x, bottom2.x)
        } else {
            comprBalanceTop = balance(top1.x, top2.x)
            comprBalanceBottom = balance(bottom1.x, bottom2.x)
        }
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
    series: runData2 ? [s1, s2, s3, s4, r2s1, r2s2, r2s3, r2s4] : [s1, s2, s3, s4]
    xMin: 0
    xMax: xMaxValue
    syncSelection: syncFlag

    onSelectionApplied: {
        if (!runModel)
            return
        var f = runFits(runModel, s1, s2)
        applyFits(f[0], f[1], f[2], f[3])
        if (runModel2) {
            f = runFits(runModel2, r2s1, r2s2)
            applyFits(f[0], f[1], f[2], f[3], 2)
        }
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

    // Whether suspension k of a run is switched on.
    function suspShown(run, k) {
        var prefix = run === 1 ? flagPrefix : flagPrefix2
        return prefix !== "" && (run === 1 || runModel2 !== null) && UiLogic[prefix + k + "Checked"] === true
    }

    component StrokeSeries: FlagSeries {
        property int susp: 1
        property int run: 1
        objectName: (run === 1 ? "" : "run2_") + "series" + susp
        chartType: UiLogic.dynamicBalanceChartType
        shown: root.suspShown(run, susp)
        model: run === 1 ? root.runModel : root.runModel2
        axis: root.axis
        chartColor: run === 1 ? root.colour("susp" + susp + "_t") : root.colour2("susp" + susp + "_t")
        xColumn: DataFields[root.xFamily + susp]
        yColumn: DataFields["SuspCompressReboundMaxVelocity" + susp]
    }

    StrokeSeries { id: s1; susp: 1 }
    StrokeSeries { id: s2; susp: 2 }
    StrokeSeries { id: s3; susp: 3 }
    StrokeSeries { id: s4; susp: 4 }
    StrokeSeries { id: r2s1; run: 2; susp: 1 }
    StrokeSeries { id: r2s2; run: 2; susp: 2 }
    StrokeSeries { id: r2s3; run: 2; susp: 3 }
    StrokeSeries { id: r2s4; run: 2; susp: 4 }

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

    FitLine { id: fitTop1; objectName: "fitTop1"; axis: velocityAxis; chartColor: root.colour("susp1"); shown: root.suspShown(1, 1) }
    FitLine { id: fitBottom1; objectName: "fitBottom1"; axis: velocityAxis; chartColor: root.colour("susp1"); shown: root.suspShown(1, 1) }
    FitLine { id: fitTop2; objectName: "fitTop2"; axis: velocityAxis; chartColor: root.colour("susp2"); shown: root.suspShown(1, 2) }
    FitLine { id: fitBottom2; objectName: "fitBottom2"; axis: velocityAxis; chartColor: root.colour("susp2"); shown: root.suspShown(1, 2) }
    FitLine { id: r2FitTop1; objectName: "run2_fitTop1"; axis: velocityAxis; chartColor: root.colour2("susp1"); shown: root.suspShown(2, 1) }
    FitLine { id: r2FitBottom1; objectName: "run2_fitBottom1"; axis: velocityAxis; chartColor: root.colour2("susp1"); shown: root.suspShown(2, 1) }
    FitLine { id: r2FitTop2; objectName: "run2_fitTop2"; axis: velocityAxis; chartColor: root.colour2("susp2"); shown: root.suspShown(2, 2) }
    FitLine { id: r2FitBottom2; objectName: "run2_fitBottom2"; axis: velocityAxis; chartColor: root.colour2("susp2"); shown: root.suspShown(2, 2) }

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
