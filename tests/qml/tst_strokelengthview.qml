import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture
import "StrokeViewsFixture.js" as Views

// The stroke-length view of the real main window on generated runs: the chart documents on
// their own, the deep-stroke range by unit and notes, the y axis by the shown series, the
// legend by run type, the hide-zero sequence and the dialog's zoom steps.
TestCase {
    id: testCase
    name: "StrokeLengthView"
    when: windowShown

    property var ctx: null
    property var view: null
    readonly property string views: "qrc:/SourceCode/QML/pInspection/Views/"

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: configureSpy
        target: JolSM
        signalName: "configureCharts"
    }

    Item {
        id: holder
        width: 800
        height: 500
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        var page = Fixture.byName(window.contentItem, "inspectionPage")
        ctx = { window: window, page: page, sideBar: Fixture.byName(page, "sideBar") }
        view = Fixture.byName(page, "strokeLengthView")
        verify(view)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        ctx.window.destroy()
    }

    function init() {
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        for (var k = 1; k <= 4; ++k) {
            UiLogic["strokeLengthDistSusp" + k + "Checked"] = k <= 2
            UiLogic["strokeLengthDistSusp" + k + "SelecChecked"] = false
        }
    }

    function item(name) {
        return Fixture.byName(view, name)
    }

    function pageChart(name) {
        return Fixture.byName(view.contentLoader.item, name)
    }

    function openRun(kind) {
        if (Jol.run.mainData.isOpen && CppUiLogic.runType === (kind === "v3-quad" ? "QUAD" : "MTB"))
            return
        Views.openRun(testCase, ctx, finishedSpy, TestSupport, kind, 20000)
        Views.showView(testCase, ctx, JolViews.StrokeLengthView, view)
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // Runs the state machine's redraw of the current view, as a travel change does.
    function redraw(name) {
        ctx.page.globalUpdateCharts(name)
        tryCompare(JolSM, "activeState", "idle")
    }

    function shot(window, name) {
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/" + name + ".png"))
    }

    // What the report pages rely on: every chart document loads disabled outside any page,
    // and its chart functions run without a run and without a warning.
    function test_0_documentsAlone_data() {
        return [
            { tag: "stroke length", doc: "StrokeLength/Chart_StrokeLengthView.qml" },
            { tag: "deep stroke", doc: "StrokeLength/Chart_DeepStrokeView.qml" },
            { tag: "dynamic balance", doc: "DynamicBalance/Chart_DynamicBalance.qml" },
            { tag: "dynamic position", doc: "DynamicBalance/Chart_DynamicPosition.qml" },
            { tag: "total suspension", doc: "IncrementalCharts/Chart_TotalSuspension.qml" },
            { tag: "total imu", doc: "IncrementalCharts/Chart_TotalImu.qml" }
        ]
    }

    function test_0_documentsAlone(data) {
        TestSupport.clearWarnings()
        var component = Qt.createComponent(views + data.doc)
        compare(component.status, Component.Ready, component.errorString())
        var chart = component.createObject(holder, { enabled: false, width: 800, height: 500 })
        verify(chart)
        verify(typeof chart.updateJolChart === "function")
        verify(typeof chart.renderJolChart === "function")
        verify(typeof chart.applyJolSelection === "function")
        verify(typeof chart.jolApplySelection === "function")
        chart.renderJolChart()
        chart.updateJolChart()
        // Disabled, the chart ignores its view model.
        chart.chart.dirty = false
        chart.viewModel.applySelection("")
        compare(chart.chart.dirty, false)
        chart.destroy()
        compare(TestSupport.warnings(), [])
    }

    // A figure that is not finite counts as 0 in an axis limit, so the floor holds.
    function test_0_axisCeiling_data() {
        return [
            { tag: "floor", maxima: [1.5, 3.2], shown: [true, true], top: 4 },
            { tag: "largest shown", maxima: [7.2, 3.2], shown: [true, true], top: 8 },
            { tag: "largest hidden", maxima: [7.2, 3.2], shown: [false, true], top: 4 },
            { tag: "not a number", maxima: [NaN, 3.2], shown: [true, true], top: 4 },
            { tag: "infinite", maxima: [Infinity, 5.5], shown: [true, true], top: 6 }
        ]
    }

    function test_0_axisCeiling(data) {
        var chart = Qt.createComponent(views + "StrokeLength/Chart_StrokeLengthView.qml").createObject(holder, { enabled: false })
        var pairs = []
        for (var i = 0; i < data.maxima.length; ++i)
            pairs.push([{ maxValue: data.maxima[i] }, data.shown[i]])
        compare(chart.ceilOfShown(4, pairs), data.top)
        chart.destroy()
    }

    // Each suspension's bins begin at 70 % of its own travel: in millimetres the fork's at 112
    // (of 160 mm), the shock's at 45 (of its 65 mm) or the rear wheel's at 105 (of 150 mm).
    function test_1_deepStrokeRange_data() {
        return [
            { tag: "percent", unit: SuspTravelUnit.Percent, type: SuspTravelType.Suspension, min: 70, max: 105,
              label: "(%)", fork: 70, rear: 70 },
            { tag: "millimetres", unit: SuspTravelUnit.Millim, type: SuspTravelType.Suspension, min: 45, max: 147,
              label: "(mm)", fork: 112, rear: 45 },
            { tag: "millimetres wheel", unit: SuspTravelUnit.Millim, type: SuspTravelType.Wheel, min: 105, max: 147,
              label: "(mm)", fork: 112, rear: 105 }
        ]
    }

    function test_1_deepStrokeRange(data) {
        openRun("v3-mtb")
        // The generated notes: front suspension 160 mm, rear wheel 150 mm.
        compare(ctx.page.jolNotesData.suspWheelSection[0].suspTravel, 160)
        compare(ctx.page.jolNotesData.suspWheelSection[1].wheelTravel, 150)
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        var deep = pageChart("deepStrokeChart")
        verify(deep.visible)
        // The axis runs over the 7 bars of each shown suspension's bins (5 wide from 70 % of its
        // travel). Bins the suspensions share have their ticks on their edges; the last bin is
        // open upwards: "≥" at its left edge, no value over its bar.
        compare(deep.chart.xMin, data.min)
        compare(deep.chart.xMax, data.max)
        // The shock's bars stand on its own edges, moved from the fork's that the x column holds.
        compare(Views.series(deep, "series2").xOffset, data.rear - data.fork)
        compare(Views.series(deep, "series1").xOffset, 0)
        deep.updateJolChart()
        if (data.rear === data.fork) {
            var edges = []
            for (var e = 0; e < 7; ++e)
                edges.push(String(data.min + 5 * e))
            edges[6] = "\u2265" + edges[6]
            edges.push("")
            compare(deep.chart.tickLabels().x, edges)
        } else {
            verify(isNaN(deep.chart.xOpenFrom))
        }
        verify(deep.chart.xLabel.endsWith(" " + data.label), deep.chart.xLabel)
        var stroke = pageChart("strokeLengthChart")
        verify(stroke.chart.xLabel.indexOf((data.type === SuspTravelType.Suspension ? "Suspension " : "Wheel ")
                                           + data.label) > 0, stroke.chart.xLabel)
        compare(stroke.chart.xMin, -200)
        compare(stroke.chart.xMax, 200)
    }

    // In Wheel + mm each suspension's deep strokes are counted and drawn on its own bins (7 of
    // 5 from 70 % of its own travel: the fork's 160 mm, the rear wheel's 150), whatever table
    // turns the shock's travel into the rear wheel's: each bar where the chart reads its own
    // bin, none of the rear's above its deepest stroke, the axis over every bar.
    function test_1_deepStrokesOnOwnEdges_data() {
        return [{ tag: "linear table", rows: [[80, 300]] },
                { tag: "steeper table", rows: [[40, 170], [80, 420]] }]
    }
    function test_1_deepStrokesOnOwnEdges(data) {
        openRun("v3-mtb")
        var model = ctx.page.jolModel
        var t = Jol.run.leverage.currentModel
        t.clearTable()
        for (var r = 0; r < data.rows.length; ++r) {
            t.setData(t.index(r + 1, 0), data.rows[r][0], 0)
            t.setData(t.index(r + 1, 0), data.rows[r][1], 1)
        }
        t.assignToRun(0)
        t.assignToSusp(1)
        t.isSet = true
        t.interpolated = true
        verify(t.invokeUpdateInterpolation())
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending && !model.distributionsPending })
        model.updatePositionDistribution(2, 2, 2, 2, 2, 2, 2)
        tryVerify(function () { return !model.distributionsPending })
        var deep = pageChart("deepStrokeChart")
        deep.renderJolChart()
        // The chart's own look-up of the bar under a point, over an edge axis of 0 to 1000.
        deep.chart.xEdgeLeft = 0
        deep.chart.xEdgeRight = 1000
        var own = { series1: 112, series2: 105 }
        var names = ["series1", "series2"]
        for (var n = 0; n < names.length; ++n) {
            var s = Views.series(deep, names[n])
            verify(s.shown, names[n])
            compare(s.dataSize, 7)
            for (var j = 0; j < 7; ++j)
                compare(deep.chart.getIndexForXRatio((own[names[n]] + 5 * j + 1) / 1000, s), j, names[n] + " bin " + j)
        }
        deep.chart.xEdgeRight = 0
        compare([deep.chart.xMin, deep.chart.xMax], [105, 147])
        // The rear's deepest bar holds a stroke that reached its left edge.
        var rear = Views.series(deep, "series2")
        var top = -1
        for (j = 0; j < 7; ++j) {
            if (rear.getValueAt(j) > 0)
                top = j
        }
        var wheelMax = -Infinity
        var column = DataFields.Suspension2_Wheel_mm
        for (r = 0; r < model.getColumnLimit(column); ++r)
            wheelMax = Math.max(wheelMax, model.data(model.index(r, column), 0))
        verify(top >= 0, "no deep stroke of the rear wheel, deepest " + wheelMax)
        verify(own.series2 + 5 * top <= wheelMax, "bar from " + (own.series2 + 5 * top) + ", deepest " + wheelMax)
        t.isSet = false
        t.interpolated = false
        t.clearTable()
    }

    // A fork travelling far past its notes' travel (a sine reaching some 121 %): the last
    // deep-stroke bin holds every stroke from 100 % up, at the axis end labelled "≥100".
    function test_1_deepStrokePast100() {
        var folder = TestSupport.makeFolder("stroke views deep")
        var path = TestSupport.writeRunSpec(folder, "deep-sine", "v3-mtb",
                                            { samples: 20000, signal: "sine", forkTravel: 60 })
        verify(path !== "")
        finishedSpy.clear()
        ctx.sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(120000)
        tryVerify(function () { return ctx.page.jolMainRun.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        Views.showView(testCase, ctx, JolViews.StrokeLengthView, view)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var deep = pageChart("deepStrokeChart")
        var fork = Views.series(deep, "series1")
        verify(fork.shown)
        compare(fork.dataSize, 7)
        // Every compression of the sine peaks at the same depth, past 105 %: all in the last bin.
        for (var j = 0; j < 6; ++j)
            compare(fork.getValueAt(j), 0, "bin " + j)
        verify(fork.getValueAt(6) > 0, "strokes in the last bin")
        compare(deep.chart.xMin, 70)
        compare(deep.chart.xMax, 105)
        deep.updateJolChart()
        var ticks = deep.chart.tickLabels().x
        compare(ticks.slice(ticks.length - 2), ["\u2265100", ""])
        compare(deep.yAxis.axisMax, Math.max(4, Math.ceil(fork.maxValue)))
        // The other tests read the ride of the generated notes.
        Views.openRun(testCase, ctx, finishedSpy, TestSupport, "v3-mtb", 20000)
        Views.showView(testCase, ctx, JolViews.StrokeLengthView, view)
    }

    function test_2_yAxisFollowsShownSeries() {
        openRun("v3-mtb")
        var chart = pageChart("strokeLengthChart")
        // A short selection: few strokes, so its bins are taller than the whole run's.
        SelecMgr.selectionFrom = 0.5
        SelecMgr.selectionTo = 0.53
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        var whole = Views.series(chart, "series1")
        var selection = Views.series(chart, "series1_selection")
        chart.applyJolSelection()
        verify(selection.maxValue > Math.max(whole.maxValue, Views.series(chart, "series2").maxValue),
               selection.maxValue + " " + whole.maxValue)
        var before = chart.yAxis.axisMax
        compare(before, Math.ceil(Math.max(4, whole.maxValue, Views.series(chart, "series2").maxValue)))
        UiLogic.strokeLengthDistSusp1SelecChecked = true
        compare(chart.yAxis.axisMax, Math.ceil(selection.maxValue))
        verify(chart.yAxis.axisMax > before)
        tryCompare(selection, "visible", true)

        // Nothing shown: the axis keeps its floor, on both charts.
        for (var k = 1; k <= 4; ++k) {
            UiLogic["strokeLengthDistSusp" + k + "Checked"] = false
            UiLogic["strokeLengthDistSusp" + k + "SelecChecked"] = false
        }
        compare(chart.yAxis.axisMax, 4)
        compare(pageChart("deepStrokeChart").yAxis.axisMax, 4)
        tryCompare(whole, "visible", false)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
    }

    // Hiding the stroke-length zeros sets only the stroke-length flag: the velocity histogram
    // keeps its own flag, whichever it is.
    function test_3_hideZerosOnlyItsOwnFlag() {
        openRun("v3-mtb")
        var stroke = pageChart("strokeLengthChart")
        var probe = Qt.createQmlObject("import JolTypes 1.0; JolChartItem {}", holder)
        probe.model = ctx.page.jolModel
        probe.yColumn = DataFields.VelocityDistribution1
        function velocity() {
            var v = []
            for (var i = 0; i < probe.dataSize; ++i)
                v.push(probe.getValueAt(i))
            return v
        }
        var shown = velocity()
        // A task of the run: its figures are in once it is no longer pending.
        ctx.page.jolModel.updatePositionDistribution(2, 1)
        tryVerify(function () { return !ctx.page.jolModel.distributionsPending })
        var hidden = velocity()
        verify(JSON.stringify(shown) !== JSON.stringify(hidden), "the velocity flag shows in its bins")

        var whole = Views.series(stroke, "series1")
        var center = [48, 49, 50, 51]
        configureSpy.clear()
        mouseClick(Fixture.byName(stroke, "hideZerosButton"))
        compare(UiLogic.strokeLengthDistHideZeros, true)
        configureSpy.wait()
        compare(configureSpy.signalArguments[0][0], "hide_zero_strokeLength")
        tryVerify(function () { return JolSM.activeState === "idle" && !ctx.page.jolModel.distributionsPending })
        compare(JSON.stringify(velocity()), JSON.stringify(hidden))
        whole.updateAgregate()
        for (var i = 0; i < center.length; ++i)
            compare(whole.getValueAt(center[i]), 0)

        ctx.page.jolModel.updatePositionDistribution(2, 0)
        tryVerify(function () { return !ctx.page.jolModel.distributionsPending })
        compare(JSON.stringify(velocity()), JSON.stringify(shown))
        configureSpy.clear()
        mouseClick(Fixture.byName(stroke, "hideZerosButton"))
        compare(UiLogic.strokeLengthDistHideZeros, false)
        configureSpy.wait()
        tryVerify(function () { return JolSM.activeState === "idle" && !ctx.page.jolModel.distributionsPending })
        compare(JSON.stringify(velocity()), JSON.stringify(shown))
        var sum = 0
        for (i = 0; i < center.length; ++i)
            sum += whole.getValueAt(center[i])
        verify(sum > 0, "the bins around zero are back")
        probe.destroy()
    }

    function test_4_accuracyAndGrid() {
        openRun("v3-mtb")
        var whole = Views.series(pageChart("strokeLengthChart"), "series1")
        compare(whole.dataSize, 100)
        mouseClick(item("accuracyButton"))
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(CppUiLogic.strokeLengthMoreAccuracy, false)
        // The whole-run columns arrive when their task is taken over.
        tryVerify(function () { return ctx.page.jolModel.getColumnLimit(DataFields.CompressReboundStrokeLengthDist1) === 20 })
        compare(ctx.page.jolModel.getColumnLimit(DataFields.CompressReboundStrokeLengthDist1_Selection), 20)
        mouseClick(item("accuracyButton"))
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(CppUiLogic.strokeLengthMoreAccuracy, true)
        tryVerify(function () { return ctx.page.jolModel.getColumnLimit(DataFields.CompressReboundStrokeLengthDist1) === 100 })

        compare(pageChart("strokeLengthChart").chart.ticksCount, 5)
        compare(pageChart("deepStrokeChart").chart.ticksCount, 8)
        mouseClick(item("gridButton"))
        compare(UiLogic.strokeLengthMoreGrids, true)
        compare(pageChart("strokeLengthChart").chart.ticksCount, 9)
        compare(pageChart("deepStrokeChart").chart.ticksCount, 8) // a tick on every bin edge either way
        mouseClick(item("gridButton"))
        compare(UiLogic.strokeLengthMoreGrids, false)
    }

    function test_5_legendByRunType_data() {
        return [
            { tag: "MTB", kind: "v3-mtb", deep: true, labels: ["Fork", "Shock"], selection: ["Fork selection", "Shock selection"] },
            { tag: "QUAD", kind: "v3-quad", deep: false, labels: ["Front left", "Front right", "Rear"],
              selection: ["Front left selection", "Front right selection", "Rear selection"] }
        ]
    }

    function test_5_legendByRunType(data) {
        openRun(data.kind)
        compare(pageChart("deepStrokeChart").visible, data.deep)
        var panel = item("strokeLengthSuspPanel")
        var shown = []
        var shownSelection = []
        for (var k = 1; k <= 4; ++k) {
            var button = Fixture.byName(panel, "legend_strokeLengthDistSusp" + k + "Checked")
            var selection = Fixture.byName(panel, "legend_strokeLengthDistSusp" + k + "SelecChecked")
            if (button.parent.visible)
                shown.push(button.text)
            if (selection.parent.visible)
                shownSelection.push(selection.text)
        }
        compare(shown, data.labels)
        compare(shownSelection, data.selection)
        compare(panel.title, "Suspension")
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        compare(panel.title, "Wheel")
        if (data.kind === "v3-mtb")
            compare(Fixture.byName(panel, "legend_strokeLengthDistSusp1Checked").text, "Front")

        // The legend button and the flag follow each other.
        var first = Fixture.byName(panel, "legend_strokeLengthDistSusp1Checked")
        mouseClick(first)
        compare(UiLogic.strokeLengthDistSusp1Checked, false)
        UiLogic.strokeLengthDistSusp1Checked = true
        compare(first.checked, true)
        shot(ctx.window, "strokelength-" + data.kind)
    }

    function test_6_dialogZoomSteps() {
        openRun("v3-mtb")
        var dialog = view.strokeDialog
        dialog.open()
        tryVerify(function () { return dialog.chart && dialog.chart.visible })
        var chart = dialog.chart
        var zoom = Fixture.byName(dialog.contentItem, "zoomPanel")
        verify(zoom.visible)
        var top = chart.computedAxisMax
        compare(chart.yAxis.axisMax, top)
        zoom.xZoomPlus()
        compare([chart.chart.xMin, chart.chart.xMax], [-195, 195])
        zoom.xZoomMinus()
        zoom.xZoomMinus()
        compare([chart.chart.xMin, chart.chart.xMax], [-205, 205])
        zoom.xZoomReset()
        compare([chart.chart.xMin, chart.chart.xMax], [-200, 200])
        // The range never closes: a step that would reach zero is not taken.
        for (var i = 0; i < 45; ++i)
            zoom.xZoomPlus()
        compare([chart.chart.xMin, chart.chart.xMax], [-5, 5])
        zoom.xZoomReset()

        zoom.yZoomMinus()
        compare(chart.yAxis.axisMax, top + 1)
        zoom.yZoomReset()
        compare(chart.yAxis.axisMax, top)
        for (i = 0; i < top + 3; ++i)
            zoom.yZoomPlus()
        compare(chart.yAxis.axisMax, 1)
        zoom.yZoomReset()
        compare(chart.yAxis.axisMax, top)
        shot(dialog, "dialog-strokelength")
        dialog.close()

        view.deepDialog.open()
        tryVerify(function () { return view.deepDialog.chart && view.deepDialog.chart.visible })
        verify(!Fixture.byName(view.deepDialog.contentItem, "zoomPanel").visible)
        shot(view.deepDialog, "dialog-deepstroke")
        view.deepDialog.close()
    }
}
