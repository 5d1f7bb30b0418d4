import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The comparison tabs "Position distrib", "Velocity distrib" and "Position vs velocity" of the
// real main window on generated rides: run 2 empty without a comparison run, the hide-zero
// cycles as the models receive them, the percentage axes' floor, the dialogs' zoom refusals,
// the travel columns by type and unit, the slope labels and the time pick.
TestCase {
    id: testCase
    name: "ComparisonTabs"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    property var content: null
    property string folder: ""
    readonly property QtObject model1: Jol.run.mainData.model
    readonly property QtObject model2: Jol.run.comparData.model
    readonly property int positionTab: 1
    readonly property int velocityTab: 2
    readonly property int posVsVeloTab: 8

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

    // Stands in for a run's model in the hide-zero cycle: records each call with its arguments.
    Component {
        id: spyModel
        QtObject {
            property var calls: []
            function updatePositionDistribution(a, b, c, d, e, f, g) {
                calls.push([a, b, c, d, e, f, g])
            }
            function updatePositionDistributionRange() {
                calls.push("range")
            }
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
        verify(content)
        folder = TestSupport.makeFolder("comparison tab runs")
        openMain(ride("Main ride", { trackLength: 1000 }))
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
        if (!view.visible)
            showComparison()
    }

    function item(root, name) {
        var found = Fixture.byName(root, name)
        verify(found, name)
        return found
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
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        showComparison()
    }

    function showComparison() {
        mouseClick(sideBar.viewButton(JolViews.ComparisonView))
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function loadComparison(path) {
        compFinishedSpy.clear()
        TestSupport.answerQuestions(true)
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compFinishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The tab's document once it is loaded and drawn.
    function showTab(index) {
        content.tabBar.currentIndex = index
        var loader = item(content.tabStack, "compTabPage" + (index + 1))
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        waitForRendering(loader.item)
        return loader.item
    }

    // A selection cycle over the whole run, as after a load: every chart takes its row counts.
    function resetSelection() {
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Each tab's run-1 and run-2 series of its charts, as [name, run 1 series, run 2 series].
    function seriesPairs(tab, index) {
        if (index === posVsVeloTab)
            return [["fork", tab.chart.series[0], tab.chart.series2[0]],
                    ["shock", tab.chart.series[1], tab.chart.series2[1]]]
        var h = tab.histogramChart
        return [["fork histogram", h.series[0], h.series[2]], ["shock histogram", h.series[1], h.series[3]],
                ["scatter", item(tab.scatterChart, "run1Scatter"), item(tab.scatterChart, "run2Scatter")]]
    }

    function tabRows() {
        return [{ tag: "position", index: positionTab }, { tag: "velocity", index: velocityTab },
                { tag: "position vs velocity", index: posVsVeloTab }]
    }

    // Without a comparison run every series of run 2 is empty; run 1's are drawn from the main
    // run's model, run 2's from the comparison run's. A tab is made when it is first shown, after
    // the selection cycle: its charts take their figures at once.
    function test_00_run2EmptyWithoutComparison_data() {
        return tabRows()
    }
    function test_00_run2EmptyWithoutComparison(data) {
        compare(Jol.run.comparData.isOpen, false)
        var tab = showTab(data.index)
        if (data.index !== posVsVeloTab) {
            var h = tab.histogramChart
            verify(h.series[0].maxValue > 0, String(h.series[0].maxValue))
            compare(h.axis.axisMax, Math.ceil(Math.max(4, h.series[0].maxValue, h.series[1].maxValue)))
            compare(item(tab.scatterChart, "run1FrontBrakes").maskDataSize, model1.getColumnLimit(DataFields.BrakeTime))
        } else {
            verify(tab.chart.series[0].maxValueInRange > 0, String(tab.chart.series[0].maxValueInRange))
        }
        var pairs = seriesPairs(tab, data.index)
        for (var i = 0; i < pairs.length; ++i) {
            compare(pairs[i][1].model, model1, pairs[i][0])
            compare(pairs[i][2].model, model2, pairs[i][0])
            verify(pairs[i][1].dataSize > 0, pairs[i][0])
            compare(pairs[i][2].dataSize, 0, pairs[i][0])
        }
    }

    // The hide-zero tool runs one configuration cycle under the tab's name, in which the model
    // receives the flag at the distribution's argument position and 2 everywhere else, then
    // recomputes its selection's distributions; the comparison run's model only while it is open.
    function hideZeroRows() {
        return [{ tag: "position", index: positionTab, tool: "compPDistHideZerosTool", flag: "pDistHideZeros",
                  name: "hide_zero_position", on: [1, 2, 2, 2, 2, 2, 2], off: [0, 2, 2, 2, 2, 2, 2] },
                { tag: "velocity", index: velocityTab, tool: "compVDistHideZerosTool", flag: "vDistHideZeros",
                  name: "hide_zero_velocity", on: [2, 1, 2, 2, 2, 2, 2], off: [2, 0, 2, 2, 2, 2, 2] }]
    }
    function checkHideZeroCalls(data, comparisonOpen) {
        var tab = showTab(data.index)
        var spies = [spyModel.createObject(testCase), spyModel.createObject(testCase)]
        var kept = tab.hideZeros.models
        tab.hideZeros.models = spies
        var tool = item(tab, data.tool)
        configureSpy.clear()
        mouseClick(tool)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(UiLogic[data.flag], true)
        mouseClick(tool)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(UiLogic[data.flag], false)
        tab.hideZeros.models = kept
        compare(spies[0].calls, [data.on, "range", data.off, "range"])
        compare(spies[1].calls, comparisonOpen ? [data.on, "range", data.off, "range"] : [])
        var names = []
        for (var i = 0; i < configureSpy.count; ++i)
            names.push(configureSpy.signalArguments[i][0])
        verify(names.indexOf(data.name) >= 0, JSON.stringify(names))
        spies[0].destroy()
        spies[1].destroy()
    }
    function test_01_hideZerosMainRunOnly_data() {
        return hideZeroRows()
    }
    function test_01_hideZerosMainRunOnly(data) {
        compare(Jol.run.comparData.isOpen, false)
        checkHideZeroCalls(data, false)
    }

    // The percentage axis spans 0 to the largest window maximum of the shown series, never less
    // than 4; a series without rows (run 2 with no comparison run) counts as 0, not as NaN.
    function test_02_percentageAxisFloor_data() {
        return [{ tag: "position", index: positionTab, prefix: "PDist" },
                { tag: "velocity", index: velocityTab, prefix: "VDist" }]
    }
    function test_02_percentageAxisFloor(data) {
        var tab = showTab(data.index)
        var h = tab.histogramChart
        var flags = ["r1" + data.prefix + "ForkChecked", "r1" + data.prefix + "ShockChecked",
                     "r2" + data.prefix + "ForkChecked", "r2" + data.prefix + "ShockChecked"]
        var kept = flags.map(function (f) { return UiLogic[f] })
        UiLogic[flags[0]] = false
        UiLogic[flags[1]] = false
        UiLogic[flags[2]] = true
        UiLogic[flags[3]] = true
        verify(!isFinite(h.series[2].maxValue) || h.series[2].maxValue === 0, String(h.series[2].maxValue))
        compare([h.axis.axisMin, h.axis.axisMax], [0, 4])
        UiLogic[flags[0]] = true
        UiLogic[flags[1]] = true
        var top = Math.ceil(Math.max(4, h.series[0].maxValue, h.series[1].maxValue))
        compare(h.axis.axisMax, top)
        for (var i = 0; i < flags.length; ++i)
            UiLogic[flags[i]] = kept[i]
    }

    // Over a narrow selection the percentage axis still holds the highest bar of the run's
    // histograms shown: the bars are the whole run's, whatever rows the selection spans.
    function test_02b_axisHoldsTheHighestBarOverASelection_data() {
        return [{ tag: "position", index: positionTab, prefix: "PDist" },
                { tag: "velocity", index: velocityTab, prefix: "VDist" }]
    }
    function test_02b_axisHoldsTheHighestBarOverASelection(data) {
        var tab = showTab(data.index)
        var h = tab.histogramChart
        var flags = ["r1" + data.prefix + "ForkChecked", "r1" + data.prefix + "ShockChecked"]
        var kept = flags.map(function (f) { return UiLogic[f] })
        flags.forEach(function (f) { UiLogic[f] = true })
        resetSelection()
        SelecMgr.selectionFrom = 0.05
        SelecMgr.selectionTo = 0.15
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        h.renderJolChart()
        var top = 0
        for (var i = 0; i < 2; ++i) {
            var bars = TestSupport.columnValues(model1, h.series[i].yColumn, 0, model1.getColumnLimit(h.series[i].yColumn))
            bars.forEach(function (b) { top = Math.max(top, b) })
        }
        verify(top > 0)
        verify(h.axis.axisMax >= top, "highest bar " + top + " above the axis' " + h.axis.axisMax)
        compare(h.axis.axisMax, Math.ceil(Math.max(4, top)))
        flags.forEach(function (f, k) { UiLogic[f] = kept[k] })
        resetSelection()
    }

    // A zoom step of a dialog that would bring xMax or the axis maximum to 0 or below does
    // nothing; a symmetric axis moves both ends; a reset returns to the computed limits.
    function test_03_zoomRefusal_data() {
        return [{ tag: "position", index: positionTab, dialog: "histogramDialog", xStep: 5, yStep: 0.5,
                  symmetricX: false, symmetricY: false },
                { tag: "velocity", index: velocityTab, dialog: "histogramDialog", xStep: 200, yStep: 1,
                  symmetricX: true, symmetricY: false },
                { tag: "position vs velocity", index: posVsVeloTab, dialog: "dialog", xStep: 10, yStep: 200,
                  symmetricX: false, symmetricY: true }]
    }
    function test_03_zoomRefusal(data) {
        var tab = showTab(data.index)
        var dialog = tab[data.dialog]
        dialog.open()
        tryVerify(function () { return dialog.chartItem !== null })
        var c = dialog.chartItem
        var panel = dialog.zoomPanel
        compare(panel.visible, true)
        var x0 = c.chart.xMax
        var y0 = [c.axis.axisMin, c.axis.axisMax]
        verify(x0 > 0 && y0[1] > 0, x0 + " " + y0)
        while (c.chart.xMax - data.xStep > 0) {
            var before = c.chart.xMax
            panel.xZoomPlus()
            compare(c.chart.xMax, before - data.xStep)
        }
        var last = c.chart.xMax
        panel.xZoomPlus()
        compare(c.chart.xMax, last)
        compare(c.chart.xMin, data.symmetricX ? -last : 0)
        while (c.axis.axisMax - data.yStep > 0) {
            var top = c.axis.axisMax
            var bottom = c.axis.axisMin
            panel.yZoomPlus()
            compare(c.axis.axisMax, top - data.yStep)
            compare(c.axis.axisMin, data.symmetricY ? bottom + data.yStep : bottom)
        }
        var lastY = [c.axis.axisMin, c.axis.axisMax]
        panel.yZoomPlus()
        compare([c.axis.axisMin, c.axis.axisMax], lastY)
        panel.xZoomReset()
        panel.yZoomReset()
        compare(c.chart.xMax, x0)
        compare([c.axis.axisMin, c.axis.axisMax], y0)
        dialog.close()
    }

    // The scatters have no zoom panel in their dialogs: legend and chart only.
    function test_04_scatterDialogs_data() {
        return [{ tag: "position", index: positionTab }, { tag: "velocity", index: velocityTab }]
    }
    function test_04_scatterDialogs(data) {
        var tab = showTab(data.index)
        tab.scatterDialog.open()
        tryVerify(function () { return tab.scatterDialog.chartItem !== null })
        compare(tab.scatterDialog.zoomPanel.visible, false)
        tab.scatterDialog.close()
    }

    // With a comparison run open: run 2's series are drawn and the hide-zero cycle reaches both
    // models with the same arguments.
    function test_05_comparisonLoaded() {
        loadComparison(ride("Second ride", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        var rows = tabRows()
        for (var r = 0; r < rows.length; ++r) {
            var tab = showTab(rows[r].index)
            var pairs = seriesPairs(tab, rows[r].index)
            for (var i = 0; i < pairs.length; ++i)
                verify(pairs[i][2].dataSize > 0, rows[r].tag + " " + pairs[i][0])
        }
    }
    function test_06_hideZerosBothRuns_data() {
        return hideZeroRows()
    }
    function test_06_hideZerosBothRuns(data) {
        compare(Jol.run.comparData.isOpen, true)
        checkHideZeroCalls(data, true)
    }

    // Each travel type and unit picks its own columns, for both runs alike.
    function test_07_travelColumns_data() {
        return [{ tag: "Suspension %", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, suffix: "" },
                { tag: "Suspension mm", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, suffix: "_mm" },
                { tag: "Wheel %", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, suffix: "_Wheel" },
                { tag: "Wheel mm", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, suffix: "_Wheel_mm" }]
    }
    function test_07_travelColumns(data) {
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        var wheel = data.type === SuspTravelType.Wheel
        var tab = showTab(positionTab)
        var s = tab.scatterChart
        var scatters = [item(s, "run1Scatter"), item(s, "run2Scatter")]
        for (var i = 0; i < 2; ++i) {
            compare(scatters[i].xColumn, DataFields["Suspension2" + data.suffix])
            compare(scatters[i].yColumn, DataFields["Suspension1" + data.suffix])
        }
        compare(item(s, "run2FrontBrakes").xColumn, DataFields["Suspension2" + data.suffix])
        var forkTravel = Jol.run.mainData.notes.notesData.suspWheelSection[0].suspTravel
        var travel = data.unit === SuspTravelUnit.Percent ? 100 : forkTravel
        compare([s.chart.xMax, s.axis.axisMax, tab.histogramChart.chart.xMax], [travel, travel, travel])

        tab = showTab(velocityTab)
        var v = item(tab.scatterChart, "run2Scatter")
        compare(v.xColumn, wheel ? DataFields.SuspensionVelocity2_Wheel : DataFields.SuspensionVelocity2)
        compare(v.yColumn, wheel ? DataFields.SuspensionVelocity1_Wheel : DataFields.SuspensionVelocity1)

        tab = showTab(posVsVeloTab)
        UiLogic.r2PosVeloSusp1Checked = true
        var shown = tab.chart.allSeries.filter(function (x) { return x.visible })
        tryVerify(function () {
            shown = tab.chart.allSeries.filter(function (x) { return x.visible })
            return shown.length === 3
        })
        var models = shown.map(function (x) { return x.model === model1 ? 1 : 2 })
        compare(models, [1, 1, 2])
        compare(shown.map(function (x) { return x.xColumn }),
                [DataFields["Suspension1" + data.suffix], DataFields["Suspension2" + data.suffix],
                 DataFields["Suspension1" + data.suffix]])
        UiLogic.r2PosVeloSusp1Checked = false
    }

    // Two identical runs have the same slope: run 2's label moves 1 px below run 1's. Each
    // label shows its run's slope through the origin to 2 decimals.
    function test_08_slopeLabels() {
        loadComparison(ride("Main ride copy", { trackLength: 1000 }))
        UiLogic.r2PDistForkChecked = true
        UiLogic.r2PDistShockChecked = true
        var tab = showTab(positionTab)
        resetSelection()
        var s = tab.scatterChart
        var fit = model1.getBestFitForColumns(DataFields.Suspension2, DataFields.Suspension1, 0,
                                              model1.getColumnLimit(DataFields.Suspension2))
        var l1 = s.run1Label
        var l2 = s.run2Label
        tryVerify(function () { return l1.visible && l2.visible })
        compare(l1.children[0].text, fit.x.toFixed(2))
        compare(l2.children[0].text, fit.x.toFixed(2))
        compare(l2.y, l1.y + l1.height + 1)
        compare(l2.x, l1.x)
        // Run 2's line hidden: its label goes, run 1's stays where its line meets xMax.
        UiLogic.r2PDistShockChecked = false
        tryVerify(function () { return !l2.visible })
        verify(l1.visible)
        UiLogic.r2PDistForkChecked = false
    }

    // A click in position versus velocity shows the time of a shown sample under the pointer.
    function test_09_timePick() {
        var tab = showTab(posVsVeloTab)
        resetSelection()
        var c = tab.chart
        var series = c.series[0]
        tryVerify(function () { return series.visible && series.dataSize > 0 })
        var row = Math.floor(series.dataSize / 3)
        var xv = model1.data(model1.index(row, DataFields.Suspension1), 0)
        var yv = model1.data(model1.index(row, DataFields.SuspensionVelocity1), 0)
        var it = c.interactor
        var px = (xv - c.chart.xMin) / (c.chart.xMax - c.chart.xMin) * it.width
        var py = (1 - (yv - c.axis.axisMin) / (c.axis.axisMax - c.axis.axisMin)) * it.height
        mouseClick(it, px, py)
        tryVerify(function () { return it.interactorVisible })
        var time = it.interactorData.time
        verify(time >= 0)
        var label = item(it, "timeLabel")
        compare(label.visible, true)
        compare(item(label, "timeBox").children[0].text, Number(time).toFixed(3) + " s")
        // The picked sample lies within 2 px of the click.
        var pickedRow = Math.round(time * 1000)
        var pxPicked = (model1.data(model1.index(pickedRow, DataFields.Suspension1), 0) - c.chart.xMin)
                / (c.chart.xMax - c.chart.xMin) * it.width
        verify(Math.abs(pxPicked - px) <= 2.5, pxPicked + " " + px)
        // A new x range hides it.
        c.zoomSteps.xPlus()
        compare(it.interactorVisible, false)
        c.zoomSteps.xReset()
    }

    // The tabs with both runs at the two screen sizes, kept as artifacts to look at.
    function test_10_pictures_data() {
        return [{ tag: "1600x900", w: 1600, h: 900 }, { tag: "1920x1080", w: 1920, h: 1080 }]
    }
    function test_10_pictures(data) {
        window.width = data.w
        window.height = data.h
        UiLogic.r2PDistForkChecked = true
        UiLogic.r2VDistForkChecked = true
        UiLogic.r2PosVeloSusp1Checked = true
        var rows = tabRows()
        for (var r = 0; r < rows.length; ++r) {
            var tab = showTab(rows[r].index)
            resetSelection()
            verify(TestSupport.rendered(window.contentItem))
            verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/comparisontab_"
                                          + rows[r].tag.replace(/ /g, "_") + "_" + data.tag + ".png"))
        }
        UiLogic.r2PDistForkChecked = false
        UiLogic.r2VDistForkChecked = false
        UiLogic.r2PosVeloSusp1Checked = false
        window.width = 1600
        window.height = 900
    }
}
