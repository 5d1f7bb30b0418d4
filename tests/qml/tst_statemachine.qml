import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0

TestCase {
    id: testCase
    name: "StateMachine"

    property var log: []

    function record(what) { log.push(what) }

    Connections {
        target: JolSM
        function onConfigureCharts(name) { testCase.record("global.configure:" + name) }
        function onUpdateCharts(name) { testCase.record("global.update:" + name) }
        function onApplySelection(name) { testCase.record("global.apply:" + name) }
        function onInject(view) { testCase.record("inject:" + view) }
    }

    // One recorder per view model, tagged with the model's property name in JolSM.
    readonly property var viewNames: ["stackView", "suspView", "posDistView", "veloDistView",
        "imuDistView", "accDistView", "brakesSpeedDistView", "posVsVeloView", "incChartsView",
        "imuChartsView", "summaryView", "compView", "autoTuneView", "pressDistView",
        "strokeLengthView", "dynamicBalanceView", "frequencyAnalysisView"]

    Instantiator {
        model: testCase.viewNames
        delegate: Connections {
            target: JolSM[modelData]
            function onConfigureCharts(name) { testCase.record(modelData + ".configure:" + name) }
            function onUpdateCharts(name) { testCase.record(modelData + ".update:" + name) }
            function onApplySelection(name) { testCase.record(modelData + ".apply:" + name) }
        }
    }

    function init() {
        JolSM.switchView(JolViews.StackView)
        compare(JolSM.activeState, "idle")
        log = []
    }

    function repaint(name) {
        JolSM.configurationName = name
        JolSM.startConfiguration()
        JolSM.endConfiguration()
    }

    function test_configurationCycle() {
        var before = JolSM._globalUpdateCount
        JolSM.configurationName = "suspension"
        JolSM.startConfiguration()
        compare(JolSM.activeState, "configuring")
        compare(log, [])
        JolSM.endConfiguration()
        compare(log, ["global.configure:suspension", "global.update:suspension",
                      "stackView.configure:suspension", "stackView.update:suspension"])
        compare(JolSM.activeState, "idle")
        compare(JolSM.configurationName, "")
        compare(JolSM._globalUpdateCount, before + 1)
        compare(JolSM.stackView.updateCount, before + 1)
    }

    function test_selectionCycleAppliesOnExitThenRepaints() {
        JolSM.startSelection()
        compare(JolSM.activeState, "selecting")
        JolSM.endSelection()
        compare(log, ["global.apply:", "stackView.apply:",
                      "global.configure:", "global.update:",
                      "stackView.configure:", "stackView.update:"])
        compare(JolSM.activeState, "idle")
    }

    function test_signalsWithoutTransitionAreDropped_data() {
        return [
            { tag: "endConfiguration in idle", signals: ["endConfiguration"], repaints: 0 },
            { tag: "endSelection in idle", signals: ["endSelection"], repaints: 0 },
            { tag: "finishRendering in idle", signals: ["finishRendering"], repaints: 0 },
            { tag: "configuration inside selection",
              signals: ["startSelection", "startConfiguration", "endConfiguration", "endSelection",
                        "endConfiguration"], repaints: 1 },
            { tag: "selection inside configuration",
              signals: ["startConfiguration", "startSelection", "endSelection", "endConfiguration"],
              repaints: 1 },
            { tag: "view update inside configuration",
              signals: ["startConfiguration", "updateViewCycle", "endConfiguration"], repaints: 1 }
        ]
    }
    function test_signalsWithoutTransitionAreDropped(data) {
        var before = JolSM._globalUpdateCount
        for (var i = 0; i < data.signals.length; ++i)
            JolSM[data.signals[i]]()
        compare(JolSM.activeState, "idle")
        compare(JolSM._globalUpdateCount, before + data.repaints)
        compare(log.filter(function (e) { return e === "global.update:" }).length, data.repaints)
    }

    function test_nestedSelectionRepaintsOnce() {
        // The selection manager's comparison update inside its own selection cycle.
        var before = JolSM._globalUpdateCount
        JolSM.startSelection()
        JolSM.startSelection()
        JolSM.endSelection()
        compare(JolSM.activeState, "idle")
        JolSM.endSelection()
        compare(log.filter(function (e) { return e === "global.apply:" }).length, 1)
        compare(log.filter(function (e) { return e === "stackView.update:" }).length, 1)
        compare(JolSM._globalUpdateCount, before + 1)
    }

    function test_configurationNameOfDroppedCycleIsClearedAtNextIdle() {
        JolSM.startSelection()
        JolSM.configurationName = "leverage"
        JolSM.startConfiguration()
        JolSM.endSelection()
        // The repaint carries the name that was set, and idle clears it afterwards.
        compare(log[2], "global.configure:leverage")
        compare(JolSM.configurationName, "")
    }

    function test_viewThatMissedRepaintsCatchesUpOnce() {
        repaint("suspension")
        repaint("travel")
        repaint("leverage")
        log = []
        JolSM.switchView(JolViews.PositionDistView)
        compare(JolSM.currentView, JolSM.posDistView)
        compare(log, ["inject:" + JolViews.PositionDistView,
                      "posDistView.apply:", "posDistView.configure:", "posDistView.update:"])
        compare(JolSM.posDistView.updateCount, JolSM._globalUpdateCount)
        compare(JolSM.activeState, "idle")
        log = []
        JolSM.switchView(JolViews.StackView)
        JolSM.switchView(JolViews.PositionDistView)
        compare(log, ["inject:" + JolViews.StackView, "inject:" + JolViews.PositionDistView])
    }

    function test_viewUpdateInvolvesNoGlobalListener() {
        repaint("suspension")
        log = []
        JolSM.switchView(JolViews.SummaryView)
        compare(log.filter(function (e) { return e.indexOf("global.") === 0 }), [])
    }

    function test_switchViewMapsEveryIndex_data() {
        return [
            { tag: "StackView", view: JolViews.StackView, model: "stackView" },
            { tag: "SuspensionView", view: JolViews.SuspensionView, model: "suspView" },
            { tag: "PositionDistView", view: JolViews.PositionDistView, model: "posDistView" },
            { tag: "VelocityDistView", view: JolViews.VelocityDistView, model: "veloDistView" },
            { tag: "DynamicBalanceView", view: JolViews.DynamicBalanceView, model: "dynamicBalanceView" },
            { tag: "StrokeLengthView", view: JolViews.StrokeLengthView, model: "strokeLengthView" },
            { tag: "ImuDistView", view: JolViews.ImuDistView, model: "imuDistView" },
            { tag: "AccelerometerDistView", view: JolViews.AccelerometerDistView, model: "accDistView" },
            { tag: "BrakesSpeedDistView", view: JolViews.BrakesSpeedDistView, model: "brakesSpeedDistView" },
            { tag: "PosVsVeloView", view: JolViews.PosVsVeloView, model: "posVsVeloView" },
            { tag: "IncremChartsView", view: JolViews.IncremChartsView, model: "incChartsView" },
            { tag: "ImuChartsView", view: JolViews.ImuChartsView, model: "imuChartsView" },
            { tag: "SummaryView", view: JolViews.SummaryView, model: "summaryView" },
            { tag: "ComparisonView", view: JolViews.ComparisonView, model: "compView" },
            { tag: "AutoTuningView", view: JolViews.AutoTuningView, model: "autoTuneView" },
            { tag: "PressureDistView", view: JolViews.PressureDistView, model: "pressDistView" },
            { tag: "FrequencyAnalysisView", view: JolViews.FrequencyAnalysisView, model: "frequencyAnalysisView" }
        ]
    }
    function test_switchViewMapsEveryIndex(data) {
        repaint("suspension")
        log = []
        JolSM.switchView(data.view)
        compare(JolSM.currentView, JolSM[data.model])
        if (data.model !== "stackView")
            compare(log.slice(1), [data.model + ".apply:", data.model + ".configure:", data.model + ".update:"])
    }

    function test_notesViewKeepsThePreviousView() {
        JolSM.switchView(JolViews.SuspensionView)
        log = []
        JolSM.switchView(JolViews.NotesView)
        compare(log, ["inject:" + JolViews.NotesView])
        compare(JolSM.currentView, JolSM.suspView)
        repaint("travel")
        verify(log.indexOf("suspView.update:travel") >= 0)
        // Its view was not on screen: it catches up when shown again (a run opened meanwhile).
        verify(JolSM.suspView.updateCount < JolSM._globalUpdateCount)
        log = []
        JolSM.switchView(JolViews.SuspensionView)
        compare(log.slice(1), ["suspView.apply:", "suspView.configure:", "suspView.update:"])
        compare(JolSM.suspView.updateCount, JolSM._globalUpdateCount)
    }

    function test_signalEmittedByAListenerIsHandledAfterTheTransition() {
        // A listener that opens a selection from inside the repaint: the signal is queued,
        // arrives in rendering, has no transition there and is dropped.
        var reopen = Qt.createQmlObject("import QtQml 2.15; import JolTypes 1.0; Connections {"
                                        + " target: JolSM; function onUpdateCharts(name) { JolSM.startSelection() } }",
                                        testCase, "inline")
        repaint("suspension")
        reopen.destroy()
        compare(JolSM.activeState, "idle")
    }
}
