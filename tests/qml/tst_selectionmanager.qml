import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0

TestCase {
    id: testCase
    name: "SelectionManager"

    property var log: []
    readonly property var mainModel: Jol.run.mainData.model
    readonly property var compModel: Jol.run.comparData.model

    function uiLogicRatios() {
        return [CppUiLogic.selectionFrom, CppUiLogic.selectionTo,
                CppUiLogic.selectionFromAxis, CppUiLogic.selectionToAxis]
    }

    // Each range operation's effect, recorded with the state it ran in: a planted figure
    // that the operation overwrites (without a run, with its value at construction).
    function plant(model) {
        model.susp1CompressionAvg = 7
        model.frontBrakeTotalTime = 7
        model.internalAccNegativeAvgX = 7
        model.positionDistMinMax = Qt.point(7, 7)
    }
    function arm() {
        plant(mainModel)
        plant(compModel)
        log = []
    }
    function recordMain(operation) {
        log.push("main." + operation + "@" + JolSM.activeState + "@" + uiLogicRatios().join(","))
    }
    function recordComp(operation) {
        log.push("comp." + operation + "@" + JolSM.activeState)
    }
    Connections {
        target: testCase.mainModel
        function onSusp1CompressionAvgChanged() { testCase.recordMain("updateSuspensionsInfo") }
        function onFrontBrakeTotalTimeChanged() { testCase.recordMain("updateBrakesUsage") }
        function onInternalAccNegativeAvgXChanged() { testCase.recordMain("updateIMUAverages") }
        function onPositionDistMinMaxChanged() { testCase.recordMain("updatePositionDistributionRange") }
    }
    Connections {
        target: testCase.compModel
        function onSusp1CompressionAvgChanged() { testCase.recordComp("updateSuspensionsInfo") }
        function onFrontBrakeTotalTimeChanged() { testCase.recordComp("updateBrakesUsage") }
        function onInternalAccNegativeAvgXChanged() { testCase.recordComp("updateIMUAverages") }
        function onPositionDistMinMaxChanged() { testCase.recordComp("updatePositionDistributionRange") }
    }
    Connections {
        target: JolSM
        function onApplySelection(name) { testCase.log.push("apply") }
        function onConfigureCharts(name) { testCase.log.push("configure:" + name) }
        function onUpdateCharts(name) { testCase.log.push("repaint") }
    }

    // The views' window, logged while a test asks for it.
    property bool logWindow: false
    Connections {
        target: SelecMgr
        enabled: testCase.logWindow
        function onSelectionFromAxisChanged() { testCase.log.push("window@" + JolSM.activeState) }
        function onSelectionToAxisChanged() { testCase.log.push("window@" + JolSM.activeState) }
    }

    SignalSpy { id: indexSpy; target: SelecMgr; signalName: "notifyIndexChanged" }
    SignalSpy { id: dotsSpy; target: SelecMgr; signalName: "updateRunDots" }

    function init() {
        logWindow = false
        Jol.run.comparData.isOpen = false
        SelecMgr.currentIndexPosition = 0
        SelecMgr.resetData()
        settle()
        arm()
        indexSpy.clear()
        dotsSpy.clear()
    }

    // The figures are asked for as tasks; the selection cycle runs once they are in.
    function settle() {
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(JolSM.activeState, "idle")
    }
    function request(from, to) {
        SelecMgr.selectionFrom = from
        SelecMgr.selectionTo = to
        SelecMgr.updateModelsRanges()
    }
    function select(from, to) {
        request(from, to)
        settle()
    }
    function repaints() {
        return log.filter(function (e) { return e === "repaint" }).length
    }

    function test_selectionsNarrowTheShownRange_data() {
        return [
            { tag: "left to right", steps: [[0.25, 0.75]], axis: [0.25, 0.75] },
            { tag: "right to left", steps: [[0.75, 0.25]], axis: [0.25, 0.75] },
            { tag: "nested", steps: [[0.25, 0.75], [0.5, 1.0]], axis: [0.5, 0.75] },
            { tag: "nested reversed", steps: [[0.25, 0.75], [1.0, 0.5]], axis: [0.5, 0.75] },
            { tag: "whole run", steps: [[0, 1]], axis: [0, 1] }
        ]
    }
    function test_selectionsNarrowTheShownRange(data) {
        for (var i = 0; i < data.steps.length; ++i)
            select(data.steps[i][0], data.steps[i][1])
        var last = data.steps[data.steps.length - 1]
        fuzzyCompare(SelecMgr.selectionFromAxis, data.axis[0], 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, data.axis[1], 1e-12)
        // The relative pair keeps describing the last selection; all four are mirrored.
        compare(SelecMgr.selectionFrom, last[0])
        compare(SelecMgr.selectionTo, last[1])
        compare(uiLogicRatios(), [SelecMgr.selectionFrom, SelecMgr.selectionTo,
                                  SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis])
    }

    function test_modelsUpdateBeforeTheCycleWithMirroredRatios() {
        select(0.25, 0.75)
        var ratios = "@idle@0.25,0.75,0.25,0.75"
        compare(log, ["main.updateSuspensionsInfo" + ratios, "main.updateBrakesUsage" + ratios,
                      "main.updateIMUAverages" + ratios, "main.updatePositionDistributionRange" + ratios,
                      "apply", "configure:", "repaint"])
        compare(JolSM.activeState, "idle")
    }

    // However the window is asked for, the models read it at once and the views take it only
    // once both runs' figures over it are in, right before the cycle.
    function test_windowShownWithItsFigures_data() {
        return [
            { tag: "selection", comparison: false, ask: function () { request(0.25, 0.75) } },
            { tag: "selection with a comparison run", comparison: true, ask: function () { request(0.25, 0.75) } },
            { tag: "window of a lap", comparison: false,
              ask: function () { SelecMgr.setWindow(0.25, 0.75); SelecMgr.updateModelsRanges(false) } }
        ]
    }
    function test_windowShownWithItsFigures(data) {
        Jol.run.comparData.isOpen = data.comparison
        logWindow = true
        data.ask()
        // Pending or not, the views still show the whole run until the figures are in.
        if (SelecMgr._figuresPending)
            compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
        settle()
        var runs = data.comparison ? ["main", "comp"] : ["main"]
        var updated = []
        runs.forEach(function (r) { updated = updated.concat([r, r, r, r]) })
        compare(log.map(function (e) { return e.split("@")[0].split(".")[0] }),
                updated.concat(["window", "window", "apply", "configure:", "repaint"]))
        compare(log.filter(function (e) { return e.indexOf("window@") === 0 }), ["window@idle", "window@idle"])
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0.25, 0.75])
        compare(uiLogicRatios().slice(2), [0.25, 0.75])
    }

    // A reset shows the whole run at once, also over a selection whose figures are pending,
    // and ends there with its own figures.
    function test_resetOverAPendingSelection() {
        request(0.25, 0.75)
        verify(SelecMgr._figuresPending)
        SelecMgr.resetData()
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
        compare(uiLogicRatios(), [0, 1, 0, 1])
        settle()
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
        compare(uiLogicRatios(), [0, 1, 0, 1])
        compare(log.filter(function (e) { return e.indexOf("main.updateSuspensionsInfo@idle@0,1,0,1") === 0 }).length, 1)
        compare(repaints(), 1)
    }

    function test_comparisonRunUpdatesInTheSameCycle() {
        Jol.run.comparData.isOpen = true
        select(0.1, 0.2)
        compare(log.map(function (e) { return e.split("@").slice(0, 2).join("@") }),
                ["main.updateSuspensionsInfo@idle", "main.updateBrakesUsage@idle",
                 "main.updateIMUAverages@idle", "main.updatePositionDistributionRange@idle",
                 "comp.updateSuspensionsInfo@idle", "comp.updateBrakesUsage@idle",
                 "comp.updateIMUAverages@idle", "comp.updatePositionDistributionRange@idle",
                 "apply", "configure:", "repaint"])
        compare(JolSM.activeState, "idle")
    }

    function test_comparisonUpdateAloneIsACompleteCycle() {
        Jol.run.comparData.isOpen = true
        SelecMgr.updateComparisonRun()
        settle()
        compare(log, ["comp.updateSuspensionsInfo@idle", "comp.updateBrakesUsage@idle",
                      "comp.updateIMUAverages@idle", "comp.updatePositionDistributionRange@idle",
                      "apply", "configure:", "repaint"])
    }

    function test_closedComparisonRunIsNeverTouched() {
        select(0.3, 0.6)
        arm()
        SelecMgr.updateModelsRanges(false)
        settle()
        SelecMgr.resetData()
        settle()
        compare(log.filter(function (e) { return e.indexOf("comp.") === 0 }), [])
    }

    function test_updateWithoutRecalculationKeepsTheRangeAndRepaints() {
        select(0.25, 0.75)
        log = []
        SelecMgr.selectionFrom = 0.5
        SelecMgr.updateModelsRanges(false)
        settle()
        compare(SelecMgr.selectionFromAxis, 0.25)
        compare(SelecMgr.selectionToAxis, 0.75)
        compare(log.filter(function (e) { return e === "repaint" }).length, 1)
    }

    function test_resetMirrorsWholeRunBeforeModelsRecompute() {
        select(0.25, 0.75)
        select(0.5, 1.0)
        arm()
        SelecMgr.resetData()
        compare(uiLogicRatios(), [0, 1, 0, 1])
        settle()
        compare(log[0], "main.updateSuspensionsInfo@idle@0,1,0,1")
    }

    function test_lapBecomesTheShownRange() {
        select(0.5, 0.6)
        SelecMgr.selectionFromAxis = 0
        SelecMgr.selectionToAxis = 1
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.4
        SelecMgr.updateModelsRanges()
        settle()
        compare(SelecMgr.selectionFromAxis, 0.2)
        compare(SelecMgr.selectionToAxis, 0.4)
    }

    function test_indexSignals() {
        SelecMgr.currentIndexPosition = 0.5
        compare(indexSpy.count, 1)
        compare(dotsSpy.count, 1)
        compare(dotsSpy.signalArguments[0][0], 0.5)
        SelecMgr.currentIndexPosition = 0.5
        compare(indexSpy.count, 1)
        // The mouse stands still while the shown range changes: only the run dot moves.
        select(0.5, 1.0)
        compare(indexSpy.count, 1)
        verify(dotsSpy.count >= 2)
        compare(dotsSpy.signalArguments[dotsSpy.count - 1][0], 0.75)
        compare(SelecMgr.currentIndexPositionAbsolute, 0.75)
    }

    function test_indexBarAloneKeepsTheAbsolutePositionSignalQuiet() {
        select(0.5, 0.5)
        dotsSpy.clear()
        indexSpy.clear()
        // A zero-width range: the bar moves but the absolute position cannot.
        SelecMgr.currentIndexPosition = 0.9
        compare(indexSpy.count, 1)
        compare(dotsSpy.count, 0)
    }

    // Selections made before the figures of the first are in: each narrows the window asked
    // for last, which the models read at once; one cycle shows it, applies and repaints, with
    // the figures of the last selection.
    function test_quickSelectionsEndWithTheLast() {
        request(0.25, 0.75)
        request(0.5, 1.0)
        fuzzyCompare(CppUiLogic.selectionFromAxis, 0.5, 1e-12)
        fuzzyCompare(CppUiLogic.selectionToAxis, 0.75, 1e-12)
        settle()
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.5, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.75, 1e-12)
        compare(log.filter(function (e) { return e === "apply" }).length, 1)
        compare(repaints(), 1)
        verify(log.length > 2)
        var ratios = "@idle@0.5,1,0.5,0.75"
        compare(log.slice(0, log.length - 3).filter(function (e) { return e.indexOf(ratios) < 0 }), [])
        compare(log.slice(log.length - 3), ["apply", "configure:", "repaint"])
    }

    // Configuration cycles (a travel or hide-zero change) while the figures of a selection are
    // still being made: each repaints with its own name at once, none is lost, and the
    // selection's own cycle follows when its figures are in.
    function test_configurationsWhileFiguresArePendingEachRepaint() {
        request(0.25, 0.75)
        verify(SelecMgr._figuresPending)
        var names = ["suspension", "travel"]
        for (var i = 0; i < names.length; ++i) {
            JolSM.configurationName = names[i]
            JolSM.startConfiguration()
            JolSM.endConfiguration()
            compare(JolSM.activeState, "idle")
        }
        compare(log.filter(function (e) { return e.indexOf("configure:") === 0 }),
                ["configure:suspension", "configure:travel"])
        settle()
        compare(log.filter(function (e) { return e.indexOf("configure:") === 0 || e === "apply" }),
                ["configure:suspension", "configure:travel", "apply", "configure:"])
        compare(repaints(), 3)
    }

    // A configuration's range statistics (a travel change) are tasks too: the configuration
    // renders at once and again, under its name, once they are in; they owe no selection cycle.
    // A selection asked meanwhile replaces the request and still gets its own cycle.
    function test_configurationFiguresRenderItAgain_data() {
        return [
            { tag: "configuration alone", select: false,
              expected: ["configure:suspension", "repaint", "configure:suspension", "repaint"] },
            { tag: "selection asked meanwhile", select: true,
              expected: ["configure:suspension", "repaint", "apply", "configure:", "repaint",
                         "configure:suspension", "repaint"] }
        ]
    }
    function test_configurationFiguresRenderItAgain(data) {
        JolSM.configurationName = "suspension"
        JolSM.startConfiguration()
        SelecMgr.updateConfigurationFigures()
        JolSM.endConfiguration()
        compare(JolSM.activeState, "idle")
        verify(SelecMgr._figuresPending)
        if (data.select)
            request(0.25, 0.75)
        settle()
        var cycles = log.filter(function (e) { return e.indexOf("main.") !== 0 && e.indexOf("comp.") !== 0 })
        compare(cycles, data.expected)
        // Taken over before the configuration rendered again.
        var figures = log.indexOf(log.filter(function (e) { return e.indexOf("main.updateSuspensionsInfo@idle") === 0 })[0])
        verify(figures >= 0 && figures < log.lastIndexOf("configure:suspension"))
    }

    // A view shown while the figures are pending gets the selection's repaint when they are in.
    function test_viewShownWhileFiguresArePendingRepaintsWithThem() {
        var before = JolSM.posDistView.updateCount
        request(0.25, 0.75)
        JolSM.switchView(JolViews.PositionDistView)
        settle()
        verify(JolSM.posDistView.updateCount > before)
        compare(JolSM.posDistView.updateCount, JolSM._globalUpdateCount)
        compare(log.slice(log.length - 3), ["apply", "configure:", "repaint"])
        JolSM.switchView(JolViews.StackView)
    }

    // The comparison run's own request, then a selection of both runs before either is in:
    // the later request carries the comparison run's figures too, and the cycle still ends.
    function test_comparisonRequestReplacedByBothRunsEnds() {
        Jol.run.comparData.isOpen = true
        SelecMgr.updateComparisonRun()
        request(0.1, 0.2)
        settle()
        compare(log.filter(function (e) { return e.indexOf("comp.updateSuspensionsInfo@idle") === 0 }).length, 1)
        compare(repaints(), 1)
    }
}
