import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The "Dynamic balance" and "Stroke length" tabs of the comparison view in the real main
// window, first with the main run alone, then with a comparison run: run 2's empty series,
// the hide-zero calls on both models, the axis rules, the zoom refusals, the deep-stroke
// rules, the legends by suspension count, the balance figures and the synchronised fits.
TestCase {
    id: testCase
    name: "ComparisonTabsStrokes"
    when: windowShown

    readonly property int balanceTab: 3
    readonly property int strokeTab: 4

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    property var content: null
    property string folder: ""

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
        id: configureSpy
        target: JolSM.compView
        signalName: "configureCharts"
    }

    // Runs that stand in for the two runs of a chart, their models recording the calls.
    Component {
        id: spyRun
        QtObject {
            property bool isOpen: true
            property QtObject model: SpyRunModel {}
        }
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
        folder = TestSupport.makeFolder("comparison stroke tabs")
        waitForRendering(window.contentItem)

        var path = TestSupport.writeRide(folder, "Main ride", { trackLength: 1000 })
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        mouseClick(sideBar.viewButton(JolViews.ComparisonView))
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        for (var k = 1; k <= 4; ++k) {
            UiLogic["compR1DynamicBalanceSusp" + k + "Checked"] = k <= 2
            UiLogic["compR2DynamicBalanceSusp" + k + "Checked"] = false
            UiLogic["r1StrokeLengthDistSusp" + k + "Checked"] = k <= 2
            UiLogic["r2StrokeLengthDistSusp" + k + "Checked"] = false
            UiLogic["r1StrokeLengthDistSusp" + k + "SelecChecked"] = false
            UiLogic["r2StrokeLengthDistSusp" + k + "SelecChecked"] = false
        }
        UiLogic.dynBalanceSyncSelec = false
        UiLogic.dynPositionSyncSelec = false
    }

    function item(root, name) {
        var found = Fixture.byName(root, name)
        verify(found, name)
        return found
    }

    // The document of a tab, shown through its tab button.
    function showTab(index) {
        mouseClick(item(content.tabBar, "compTab" + (index + 1)))
        compare(content.tabStack.currentIndex, index)
        var loader = item(content.tabStack, "compTabPage" + (index + 1))
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        return loader.item
    }

    function loadComparison(name, options) {
        var path = TestSupport.writeRide(folder, name, options)
        verify(path !== "")
        compFinishedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compFinishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Without a comparison run, run 2's series of both tabs draw nothing, its balance figures
    // read "-", and run 1's are drawn.
    function test_00_run2EmptyWithoutComparisonRun() {
        compare(Jol.run.comparData.isOpen, false)
        var balance = showTab(balanceTab).balanceChart
        UiLogic.compR2DynamicBalanceSusp1Checked = true
        UiLogic.compR2DynamicBalanceSusp2Checked = true
        balance.renderJolChart()
        verify(item(balance, "series1").dataSize > 0)
        compare(item(balance, "run2_series1").dataSize, 0)
        compare(item(balance, "run2_series1").model, Jol.run.comparData.model)
        compare(item(balance, "balanceTopLabel2").text, "Rear 2\n-")
        compare(item(balance, "balanceBottomLabel2").text, "Rear 2\n-")
        compare(balance.r2FitTop1.visible, false)

        var stroke = showTab(strokeTab).strokeChart
        UiLogic.r2StrokeLengthDistSusp1Checked = true
        stroke.renderJolChart()
        verify(item(stroke, "series1").dataSize > 0)
        compare(item(stroke, "run2_series1").dataSize, 0)
        compare(item(stroke, "run2_series1").model, Jol.run.comparData.model)
    }

    // The stroke-length hide-zero tool asks both models, the comparison run's even before one
    // is loaded, with the flag at the stroke-length position and every other kept; the
    // deep-stroke chart and the dialogs' charts ask nothing themselves.
    function test_01_hideZeroCallsBothModels() {
        var tab = showTab(strokeTab)
        var chart = tab.strokeChart
        var run1 = spyRun.createObject(testCase)
        var run2 = spyRun.createObject(testCase)
        chart.runData = run1
        chart.runData2 = run2
        tab.strokeDialog.open()
        tryVerify(function () { return tab.strokeDialog.chart !== null })
        var expected = [[1, "hide_zero_strokeLength"], [0, "hide_zero_strokeLength"]]
        for (var i = 0; i < expected.length; ++i) {
            run1.model.calls = []
            run2.model.calls = []
            configureSpy.clear()
            mouseClick(item(chart, "hideZerosButton"))
            compare(UiLogic.compStrokeLengthDistHideZeros, expected[i][0] === 1)
            configureSpy.wait()
            compare(configureSpy.signalArguments[0][0], expected[i][1])
            tryCompare(JolSM, "activeState", "idle")
            // One cycle: the dialog's copy of the chart leaves the flag to the page's.
            compare(configureSpy.count, 1)
            var calls = [["updatePositionDistribution", 2, 2, 2, 2, 2, expected[i][0], 2],
                         ["updatePositionDistributionRange"]]
            compare(run1.model.calls, calls)
            compare(run2.model.calls, calls)
        }
        tab.strokeDialog.close()
        chart.runData = Jol.run.mainData
        chart.runData2 = Jol.run.comparData
        run1.destroy()
        run2.destroy()
        tryCompare(JolSM, "activeState", "idle")
    }

    // The percentage and event axes end at the largest shown maximum rounded up, never below 4;
    // a shown series without rows counts as 0.
    function test_02_axisFloor_data() {
        return [
            { tag: "nothing shown", r1: [], r2: [] },
            { tag: "empty run 2 only", r1: [], r2: [1, 2] },
            { tag: "run 1 fork", r1: [1], r2: [] },
            { tag: "run 1 both and empty run 2", r1: [1, 2], r2: [1] }
        ]
    }
    function test_02_axisFloor(data) {
        var tab = showTab(strokeTab)
        var charts = [tab.strokeChart, tab.deepChart]
        for (var k = 1; k <= 2; ++k) {
            UiLogic["r1StrokeLengthDistSusp" + k + "Checked"] = data.r1.indexOf(k) >= 0
            UiLogic["r2StrokeLengthDistSusp" + k + "Checked"] = data.r2.indexOf(k) >= 0
        }
        for (var c = 0; c < charts.length; ++c) {
            var chart = charts[c]
            chart.renderJolChart()
            var top = 4
            for (k = 1; k <= 2; ++k) {
                if (data.r1.indexOf(k) >= 0)
                    top = Math.max(top, item(chart, "series" + k).maxValue)
            }
            compare(chart.yAxis.axisMax, Math.ceil(top), chart.objectName)
            compare(chart.yAxis.axisMin, 0)
        }
    }

    // A zoom step that would bring the x end or the axis top to 0 or below does nothing; the
    // steps before it and the resets do their part.
    function test_03_zoomRefusals_data() {
        return [
            { tag: "stroke length x", tab: 4, dialog: "strokeDialog", axis: "x", start: 10, step: 5, after: [5, 5] },
            { tag: "stroke length y", tab: 4, dialog: "strokeDialog", axis: "y", start: 2, step: 1, after: [1, 1] },
            { tag: "balance x", tab: 3, dialog: "balanceDialog", axis: "x", start: 20, step: 10, after: [10, 10] },
            { tag: "balance y", tab: 3, dialog: "balanceDialog", axis: "y", start: 400, step: 200, after: [200, 200] },
            { tag: "position x", tab: 3, dialog: "positionDialog", axis: "x", start: 10, step: 10, after: [10, 10] }
        ]
    }
    function test_03_zoomRefusals(data) {
        var tab = showTab(data.tab)
        var dialog = tab[data.dialog]
        dialog.open()
        tryVerify(function () { return dialog.chart !== null })
        var chart = dialog.chart
        var axis = data.tab === strokeTab ? chart.yAxis : chart.axis
        function end() {
            return data.axis === "y" ? axis.axisMax : chart.xMax
        }
        if (data.axis === "y") {
            axis.axisMax = data.start
            if (data.tab !== strokeTab)
                axis.axisMin = -data.start
        } else if (data.tab === strokeTab) {
            chart.xMin = -data.start
        } else {
            chart.xMax = data.start
        }
        var plus = data.axis === "x" ? dialog.zoomPanel.xZoomPlus : dialog.zoomPanel.yZoomPlus
        for (var i = 0; i < data.after.length; ++i) {
            plus()
            compare(end(), data.after[i], "step " + i)
        }
        if (data.axis === "y" && data.tab !== strokeTab)
            compare(axis.axisMin, -data.after[data.after.length - 1])
        if (data.axis === "x" && data.tab === strokeTab)
            compare(chart.xMin, -chart.xMax)
        // Wider, then back to the computed bounds.
        if (data.axis === "x") {
            dialog.zoomPanel.xZoomMinus()
            compare(end(), data.after[data.after.length - 1] + data.step)
            dialog.zoomPanel.xZoomReset()
            compare(end(), data.tab === strokeTab ? 200 : chart.xMaxValue)
        } else {
            dialog.zoomPanel.yZoomMinus()
            compare(end(), data.after[data.after.length - 1] + data.step)
            dialog.zoomPanel.yZoomReset()
            compare(end(), data.tab === strokeTab ? chart.computedAxisMax : chart.velocityMaxValue)
        }
        dialog.close()
    }

    // The deep-stroke chart spans the bars of the shown suspensions' 7 bins of 5, each from 70 %
    // of its own travel: 70 to 105 in percent; in millimetres from the main run's shock (70 % of
    // its travel) to the last bin of its fork (from 70 % of its travel); the last bin holds
    // everything deeper; the labels name the unit.
    function test_04_deepStrokeRange_data() {
        return [
            { tag: "percent", unit: SuspTravelUnit.Percent, type: SuspTravelType.Suspension, suffix: "(%)" },
            { tag: "millimetres", unit: SuspTravelUnit.Millim, type: SuspTravelType.Suspension, suffix: "(mm)" },
            { tag: "wheel percent", unit: SuspTravelUnit.Percent, type: SuspTravelType.Wheel, suffix: "(%)" }
        ]
    }
    function test_04_deepStrokeRange(data) {
        var tab = showTab(strokeTab)
        CppUiLogic.suspTravelUnit = data.unit
        CppUiLogic.suspTravelType = data.type
        var sections = Jol.run.mainData.notes.notesData.suspWheelSection
        var front = Math.floor(Math.trunc(sections[0].suspTravel) * 70 / 100)
        var rear = Math.floor(Math.trunc(sections[1].suspTravel) * 70 / 100)
        verify(front > rear && rear > 0)
        var deep = tab.deepChart
        // The main run's fork and shock are shown, the comparison run's not.
        compare([UiLogic.r1StrokeLengthDistSusp1Checked, UiLogic.r1StrokeLengthDistSusp2Checked], [true, true])
        compare([UiLogic.r2StrokeLengthDistSusp1Checked, UiLogic.r2StrokeLengthDistSusp2Checked], [false, false])
        compare(deep.xMin, data.unit === SuspTravelUnit.Percent ? 70 : rear)
        compare(deep.xMax, data.unit === SuspTravelUnit.Percent ? 105 : front + 35)
        var word = data.type === SuspTravelType.Suspension ? "Suspension" : "Wheel"
        compare(deep.xLabel, "Compression stroke depth - " + word + " " + data.suffix)
        compare(tab.strokeChart.xLabel, "Rebound length           " + word + " " + data.suffix
                + "           Compression length")
        compare(deep.visible, true)
    }

    // Three or four suspensions hide the deep-stroke chart; the legends of both tabs name the
    // suspensions by count and run type, for both runs.
    function test_05_suspensionCount_data() {
        return [
            { tag: "bike", count: 2, runType: "MTB", type: SuspTravelType.Suspension, names: ["Fork", "Shock"] },
            { tag: "bike wheel", count: 2, runType: "MTB", type: SuspTravelType.Wheel, names: ["Front", "Rear"] },
            { tag: "two, open mode", count: 2, runType: "OPEN", type: SuspTravelType.Suspension, names: ["Fork", "Shock"] },
            { tag: "quad", count: 3, runType: "QUAD", type: SuspTravelType.Suspension,
              names: ["Front left", "Front right", "Rear"] },
            { tag: "car", count: 4, runType: "CAR", type: SuspTravelType.Suspension,
              names: ["Front left", "Front right", "Rear left", "Rear right"] }
        ]
    }
    function test_05_suspensionCount(data) {
        var saved = [CppUiLogic.suspCount, CppUiLogic.runType, ChartsVisibMgr.susp3, ChartsVisibMgr.susp4]
        CppUiLogic.suspCount = data.count
        CppUiLogic.runType = data.runType
        CppUiLogic.suspTravelType = data.type
        ChartsVisibMgr.susp3 = data.count >= 3
        ChartsVisibMgr.susp4 = data.count >= 4
        compare(showTab(strokeTab).deepChart.visible, data.count === 2)
        var legends = [[strokeTab, ["r1StrokeLengthDistSusp", "r2StrokeLengthDistSusp"]],
                       [balanceTab, ["compR1DynamicBalanceSusp", "compR2DynamicBalanceSusp"]]]
        for (var l = 0; l < legends.length; ++l) {
            var legend = showTab(legends[l][0]).legend
            for (var r = 0; r < 2; ++r) {
                var shown = []
                for (var k = 1; k <= 4; ++k) {
                    var button = item(legend, "legend_" + legends[l][1][r] + k + "Checked")
                    if (button.parent.visible)
                        shown.push(button.text)
                }
                compare(shown, data.names, legends[l][1][r])
            }
        }
        CppUiLogic.suspCount = saved[0]
        CppUiLogic.runType = saved[1]
        ChartsVisibMgr.susp3 = saved[2]
        ChartsVisibMgr.susp4 = saved[3]
    }

    // The balance figure of a run: the rear line's slope against the fork's, "-" when the fork
    // is flat or a slope is not finite; a fit that is not finite draws no line.
    function test_06_balanceFigures_data() {
        return [
            { tag: "run 1 equal", run: 1, front: 1.2, rear: 1.2, text: "Rear 1\n0.00%", line: true },
            { tag: "run 2 equal", run: 2, front: 0.8, rear: 0.8, text: "Rear 2\n0.00%", line: true },
            { tag: "run 2 rear flatter", run: 2, front: 2.0, rear: 1.5, text: "Rear 2\n-25.00%", line: true },
            { tag: "run 1 fork flat", run: 1, front: 0, rear: 1.5, text: "Rear 1\n-", line: true },
            { tag: "run 2 fork not finite", run: 2, front: NaN, rear: 1.5, text: "Rear 2\n-", line: false },
            { tag: "run 1 rear not finite", run: 1, front: 1, rear: Infinity, text: "Rear 1\n-", line: true }
        ]
    }
    function test_06_balanceFigures(data) {
        var chart = showTab(balanceTab).balanceChart
        var suffix = data.run === 2 ? "2" : ""
        UiLogic["compR" + data.run + "DynamicBalanceSusp1Checked"] = true
        UiLogic["compR" + data.run + "DynamicBalanceSusp2Checked"] = true
        chart.applyFits(Qt.point(data.front, 10), Qt.point(data.front, -10), Qt.point(data.rear, 20),
                        Qt.point(data.rear, -20), data.run)
        var top = item(chart, "balanceTopLabel" + suffix)
        var bottom = item(chart, "balanceBottomLabel" + suffix)
        compare(top.text, data.text)
        compare(bottom.text, data.text)
        compare(String(top.color), String(data.run === 1 ? Palette.run1 : Palette.run2))
        // Run 1's figures above its rear lines, run 2's below.
        compare(top.labelInTopSide, data.run === 1)
        compare(bottom.labelInTopSide, data.run === 1)
        verify(top.visible)
        var lines = data.run === 1 ? [chart.fitTop1, chart.fitTop2] : [chart.r2FitTop1, chart.r2FitTop2]
        compare(lines[0].visible, data.line)
        UiLogic["compR" + data.run + "DynamicBalanceSusp2Checked"] = false
        verify(!top.visible)
        verify(!lines[1].visible)
        chart.renderJolChart()
    }

    // Run 1's figures sit above its rear line, run 2's below its own: where run 2's line lies
    // just above run 1's the two labels would cover each other, and run 2's moves clear.
    function test_06_balanceLabelsApart_data() {
        return [
            { tag: "run 2 line just above", rear1: 1.0, rear2: 1.05 },
            { tag: "same line", rear1: 1.0, rear2: 1.0 },
            { tag: "run 2 line far below", rear1: 1.0, rear2: -20 },
            { tag: "both lines far below", rear1: -20, rear2: -20 },
            { tag: "both lines far above", rear1: 20, rear2: 20 }
        ]
    }
    function test_06_balanceLabelsApart(data) {
        var chart = showTab(balanceTab).balanceChart
        for (var run = 1; run <= 2; ++run) {
            UiLogic["compR" + run + "DynamicBalanceSusp1Checked"] = true
            UiLogic["compR" + run + "DynamicBalanceSusp2Checked"] = true
        }
        chart.applyFits(Qt.point(2, 0), Qt.point(2, 0), Qt.point(data.rear1, 0), Qt.point(data.rear1, 0), 1)
        chart.applyFits(Qt.point(2, 0), Qt.point(2, 0), Qt.point(data.rear2, 0), Qt.point(data.rear2, 0), 2)
        var one = item(chart, "balanceTopLabel")
        var two = item(chart, "balanceTopLabel2")
        verify(one.visible && two.visible)
        verify(two.y >= one.y + one.height || two.y + two.height <= one.y,
               "run 1 " + one.y + "+" + one.height + ", run 2 " + two.y + "+" + two.height)
        // Every label stays inside the plot, clear of the x axis' last tick label (the "100"
        // ending at the plot's right edge, on the row below it).
        var plot = chart.plotArea
        var labels = ["balanceTopLabel", "balanceBottomLabel", "balanceTopLabel2", "balanceBottomLabel2"]
        verify(chart.tickLabels().x.length > 2)
        var tickRow = { x: plot.x + plot.width - 30, y: plot.y + plot.height + 1, w: 30, h: 20 }
        for (var l = 0; l < labels.length; ++l) {
            var label = item(chart, labels[l])
            if (!label.visible)
                continue
            verify(label.y >= plot.y - 0.5 && label.y + label.height <= plot.y + plot.height + 0.5,
                   labels[l] + " at " + label.y + "+" + label.height + " in " + plot.y + "+" + plot.height)
            verify(label.x >= plot.x - 0.5 && label.x + label.width <= plot.x + plot.width + 0.5, labels[l])
            var clear = label.y + label.height <= tickRow.y || label.x + label.width <= tickRow.x
            verify(clear, labels[l] + " covers the last x tick label")
        }
        chart.renderJolChart()
    }

    // With a comparison run: each run's strokes are drawn from its own model in its colours,
    // and the enlarged windows of both tabs are kept for review.
    function test_07_comparisonRunDrawn() {
        loadComparison("Second ride", { trackLength: 1000, runSeed: 2, pace: 1.04 })
        for (var k = 1; k <= 2; ++k) {
            UiLogic["compR2DynamicBalanceSusp" + k + "Checked"] = true
            UiLogic["r2StrokeLengthDistSusp" + k + "Checked"] = true
        }
        var shots = [[balanceTab, "balanceDialog", "comparison-tab-dynamic-balance"],
                     [strokeTab, "strokeDialog", "comparison-tab-stroke-length"]]
        for (var i = 0; i < shots.length; ++i) {
            var tab = showTab(shots[i][0])
            var dialog = tab[shots[i][1]]
            dialog.open()
            tryVerify(function () { return dialog.chart !== null })
            var chart = dialog.chart
            var run2 = item(chart, "run2_series1")
            compare(run2.model, Jol.run.comparData.model)
            compare(String(run2.chartColor), String(shots[i][0] === balanceTab ? Palette.comp_susp1_t : Palette.comp_susp1))
            tryVerify(function () { return run2.dataSize > 0 && item(chart, "series1").dataSize > 0 })
            tryCompare(run2, "visible", true)
            compare(item(dialog.contentItem, "run2Header").text, "Run 2 : " + Jol.run.comparData.summary.summaryData.runName)
            waitForRendering(dialog.contentItem)
            var path = TestSupport.artifactDir + "/" + shots[i][2] + ".png"
            verify(TestSupport.grabWindow(dialog, path), path)
            verify(TestSupport.colourCount(path) > 20, path)
            dialog.close()
        }
    }

    // Synchronised, each run's fits cover only its strokes inside the selection's share of the
    // rows; not synchronised, all of them.
    function test_08_synchronisedFits() {
        var chart = showTab(balanceTab).balanceChart
        var models = [Jol.run.mainData.model, Jol.run.comparData.model]
        var fits = [[chart.fitTop1, chart.fitBottom1, chart.fitTop2, chart.fitBottom2],
                    [chart.r2FitTop1, chart.r2FitBottom1, chart.r2FitTop2, chart.r2FitBottom2]]
        var series = [[item(chart, "series1"), item(chart, "series2")],
                      [item(chart, "run2_series1"), item(chart, "run2_series2")]]
        function expected(run, index, from, to) {
            var s = series[run][index >> 1]
            var n = s.dataSize
            return models[run].getBestFitForColumnsPerHalf(s.xColumn, s.yColumn, Math.trunc(from * n),
                                                           Math.trunc(to * n), (index & 1) === 0)
        }
        chart.renderJolChart()
        var whole = expected(0, 0, 0, 1)
        compare(fits[0][0].a, whole.x)
        SelecMgr.selectionFromAxis = 0.25
        SelecMgr.selectionToAxis = 0.75
        UiLogic.dynBalanceSyncSelec = true
        tryVerify(function () { return fits[0][0].a === expected(0, 0, 0.25, 0.75).x })
        verify(fits[0][0].a !== whole.x)
        for (var run = 0; run < 2; ++run) {
            verify(series[run][0].dataSize > 8)
            for (var i = 0; i < 4; ++i) {
                var fit = expected(run, i, 0.25, 0.75)
                compare(fits[run][i].a, fit.x, "run " + (run + 1) + " fit " + i)
                compare(fits[run][i].b, fit.y, "run " + (run + 1) + " fit " + i)
            }
        }
        UiLogic.dynBalanceSyncSelec = false
        tryVerify(function () { return fits[0][0].a === whole.x })
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }
}
