import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The comparison view of the real main window on generated rides: the load road with its
// overlap question, the distance source, the alignment by dragging and its shift panel, the
// delta chart's axis, the channel chart's series and axes, and the tabs.
TestCase {
    id: testCase
    name: "ComparisonView"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    property var content: null
    property var firstTab: null
    property string folder: ""
    readonly property QtObject comparison: Jol.run.comparison
    readonly property QtObject model2: Jol.run.comparData.model

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: compFinishedSpy
        target: Jol.run.comparData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: compStoppedSpy
        target: Jol.run.comparData.controller
        signalName: "stoppedLoading"
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        view = Fixture.byName(page, "comparisonView")
        verify(view)
        content = view.content
        verify(content)
        firstTab = content.firstTab
        folder = TestSupport.makeFolder("comparison runs")
        page.showView(JolViews.ComparisonView)
        JolSM.switchView(JolViews.ComparisonView)
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.deviceType = DeviceType.Telemetry
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        CppUiLogic.customRunType = ""
        TestSupport.clearQuestionsAndMessages()
    }

    function item(root, name) {
        var found = Fixture.byName(root, name)
        verify(found, name)
        return found
    }
    function channelChart() {
        return firstTab.channelChart
    }
    function series(run, name) {
        var s = channelChart().seriesOf(run, name)
        verify(s, "comp" + run + "_" + name)
        return s
    }
    function axis(key) {
        return item(channelChart().chart, "compAxis_" + key)
    }

    function ride(name, options) {
        var path = TestSupport.writeRide(folder, name, options)
        verify(path !== "", name)
        return path
    }

    function openMain(path) {
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" })
    }

    // Through the load button, the file chosen in its dialog.
    function loadComparison(path) {
        compFinishedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compFinishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" })
    }

    // Charts drawn with no run open: a millimetre travel axis of 1000, and the second run's
    // series empty.
    function test_0_noRun() {
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        compare(axis("travelMm").visible, true)
        compare(axis("travelMm").axisMax, 1000)
        compare(axis("travelPercent").visible, false)
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        compare(axis("travelPercent").visible, true)
        compare(axis("travelPercent").axisMax, 100)
        compare(channelChart().interactor.enabled, false)
        compare(channelChart().run1Series.length, 21)
        compare(channelChart().run2Series.length, 21)
    }

    function test_1_sourceWithoutComparisonRun() {
        TestSupport.clearWarnings()
        var count = UiLogic.runLoadCount
        UiLogic.compUseSpeedSensor = true
        compare(TestSupport.logLinesContaining("No comparison Run found"), 1)
        compare(UiLogic.runLoadCount, count)
        UiLogic.compUseSpeedSensor = false
        compare(TestSupport.logLinesContaining("No comparison Run found"), 2)
        compare(TestSupport.questions(), [])
    }

    function deltaRows() {
        var area = firstTab.deltaChart.areaSeries
        var out = []
        for (var r = 0; r < area.dataSize; ++r)
            out.push(area.getValueAt(r))
        return out
    }

    function test_2_loadSameLoop() {
        openMain(ride("Main ride", { trackLength: 1000 }))
        var count = UiLogic.runLoadCount
        loadComparison(ride("Same loop", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        compare(TestSupport.questions(), [])
        verify(Jol.run.mainData.model.getRunOverlap(model2) >= 90)
        compare(UiLogic.runLoadCount, count + 1)
        verify(comparison.distance > 0)
        compare(content.loadingPanel.visible, false)
        compare(content.loadButton.triggeredOpenRun, false)
        compare(firstTab.deltaChart.chart.xEdgeRight, comparison.distance)
        compare(firstTab.deltaChart.areaSeries.dataSize, Math.ceil(comparison.distance))
        compare(channelChart().interactor.enabled, true)
        verify(series(2, "fork").dataSize > 0)
        compare(item(firstTab.deltaControls, "compDeltaRun2").name, Jol.run.comparData.summary.summaryData.runName)
        verify(item(firstTab.deltaControls, "compDeltaRun2").value.match(/^-?[0-9]+\.[0-9]{3} s$/))
    }

    function test_3_loadOtherLoop_data() {
        return [{ tag: "No", answer: false }, { tag: "Yes", answer: true }]
    }
    function test_3_loadOtherLoop(data) {
        var count = UiLogic.runLoadCount
        var distance = comparison.distance
        TestSupport.answerQuestions(data.answer)
        loadComparison(ride("Other loop " + data.tag, { trackLength: 1000, trackSeed: 3 }))
        var percentage = Jol.run.mainData.model.getRunOverlap(model2)
        verify(percentage < 90, String(percentage))
        compare(TestSupport.questions(),
                ["The tracks are not identical. They overlaps " + Math.trunc(percentage) + " %.\nWould you like to continue ?"])
        compare(UiLogic.runLoadCount, data.answer ? count + 1 : count)
        if (!data.answer)
            compare(comparison.distance, distance)
        compare(content.loadingPanel.visible, false)
    }

    function test_4_overlapDecision_data() {
        return [
            { tag: "89.6", percentage: 89.6, questions: ["The tracks are not identical. They overlaps 89 %.\nWould you like to continue ?"] },
            { tag: "90", percentage: 90, questions: [] },
            { tag: "NaN", percentage: NaN, questions: [] }
        ]
    }
    function test_4_overlapDecision(data) {
        TestSupport.answerQuestions(false)
        var count = UiLogic.runLoadCount
        content.loadButton.decide(data.percentage)
        compare(TestSupport.questions(), data.questions)
        compare(UiLogic.runLoadCount, data.questions.length === 0 ? count + 1 : count)
        tryVerify(function () { return JolSM.activeState === "idle" })
    }

    function test_5_failedLoad() {
        var path = folder + "/Broken.jol"
        verify(TestSupport.writeText(path, "not a run file"))
        compStoppedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compStoppedSpy.wait(60000)
        tryCompare(content.loadingPanel, "visible", false)
        compare(Jol.run.comparData.runPath, "")
        compare(content.loadButton.triggeredOpenRun, false)
    }
}
