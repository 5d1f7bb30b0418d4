import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The frequency analysis view of the real main window on generated runs: the twelve spectra,
// the three amplitude axes and their ranges, the side panel's labels, the dialog's zoom steps
// and their guards, the debounced repaint and the reactions to the state machine.
TestCase {
    id: testCase
    name: "FrequencyAnalysis"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    property string runKind: ""
    readonly property var families: ["freqAnalysisSusp", "freqAnalysisSuspVelocity", "freqAnalysisSuspAcceleration"]

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: repaintSpy
        signalName: "triggered"
    }

    // The spectra's busy state and the busy indicator's visibility at each change of either.
    Connections {
        id: busyWatch
        target: null
        property var seen: []
        property var indicator: null
        function record() { seen.push(Jol.run.mainData.fastFourierTransform.busy + ":" + indicator.visible) }
        function onBusyChanged() { record() }
    }
    Connections {
        target: busyWatch.target ? busyWatch.indicator : null
        function onVisibleChanged() { busyWatch.record() }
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
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        view = Fixture.byName(page, "frequencyAnalysisView")
        verify(view)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.runType = "MTB"
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        setOnly(["freqAnalysisSusp1", "freqAnalysisSusp2", "freqAnalysisSusp3", "freqAnalysisSusp4"])
        UiLogic.freqAnalysisChartType = JolChartItem.LineSeries
    }

    // Flags given without their "Checked" ending; every other spectrum flag off.
    function setOnly(names) {
        families.forEach(function (f) {
            for (var n = 1; n <= 4; ++n)
                UiLogic[f + n + "Checked"] = names.indexOf(f + n) >= 0
        })
    }

    function chart() { return view.chartComponent }
    function series(name) {
        var c = chart()
        for (var i = 0; i < c.seriesInstantiator.count; ++i) {
            if (c.seriesInstantiator.objectAt(i).objectName === name)
                return c.seriesInstantiator.objectAt(i)
        }
        return null
    }
    function drawnNames(c) {
        var names = []
        for (var i = 0; i < c.seriesInstantiator.count; ++i) {
            if (c.seriesInstantiator.objectAt(i).visible)
                names.push(c.seriesInstantiator.objectAt(i).objectName)
        }
        return names
    }
    // The visibility bindings are delayed: they apply once the event queue is through.
    function compareDrawn(c, expected) {
        tryVerify(function () { return JSON.stringify(drawnNames(c)) === JSON.stringify(expected) })
        compare(drawnNames(c), expected)
    }

    function showView() {
        var button = sideBar.viewButton(JolViews.FrequencyAnalysisView)
        verify(button.visible && button.enabled)
        button.checked = true
        tryVerify(function () { return view.visible && !page.viewStack.busy && chart().visible })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The spectra arrive from the pool after the view is shown.
        tryVerify(function () { return !Jol.run.mainData.fastFourierTransform.computing() }, 60000)
    }

    function openRun(kind) {
        if (runKind === kind)
            return
        var folder = TestSupport.makeFolder("frequency runs")
        var path = TestSupport.writeRun(folder, "Freq-" + kind, kind, 20000)
        verify(path !== "", kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        runKind = kind
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function shot(target, name) {
        waitForRendering(target.contentItem)
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(target, path), path)
    }

    // The largest whole-spectrum amplitude of the listed series, as the test reads it.
    function largest(names) {
        var top = 0
        names.forEach(function (name) {
            var s = series(name)
            for (var r = 0; r < s.dataSize; ++r)
                top = Math.max(top, s.getValueAt(r))
        })
        return top
    }

    // The twelve series: columns, axis, colour.
    // The dialog never opened holds no chart, through the view's cycles too; opened, its
    // chart is made with the tab chart's figures and axes and drawn, and it stays, zoom and
    // all, when the dialog is closed and opened again.
    function test_0_dialogChartMadeWhenOpened() {
        openRun("v3-mtb")
        showView()
        var dialog = view.dialog
        compare(dialog.chartComponent, null)
        JolSM.frequencyAnalysisView.applySelection("")
        JolSM.frequencyAnalysisView.updateCharts("")
        compare(dialog.chartComponent, null)

        dialog.open()
        try {
            tryVerify(function () { return dialog.chartComponent !== null && !dialog.chartComponent.chart.dirty })
            var made = dialog.chartComponent
            var figures = function (c) {
                var list = []
                for (var i = 0; i < c.seriesInstantiator.count; ++i) {
                    var s = c.seriesInstantiator.objectAt(i)
                    list.push([s.objectName, s.visible, s.dataSize, s.maxValue, s.maxValueInRange])
                }
                return list
            }
            var tab = figures(chart())
            verify(tab.some(function (f) { return f[1] && f[2] > 0 && f[3] > 0 }), JSON.stringify(tab))
            compare(figures(made), tab)
            compare([made.suspAxis.axisMax, made.velocityAxis.axisMax, made.accelerationAxis.axisMax],
                    [chart().suspAxis.axisMax, chart().velocityAxis.axisMax, chart().accelerationAxis.axisMax])

            dialog.suspZoom.yZoomMinus()
            var zoomed = made.suspAxis.axisMax
            verify(zoomed > chart().suspAxis.axisMax)
            waitForRendering(dialog.contentItem)
            dialog.close()
            dialog.open()
            compare(dialog.chartComponent, made)
            compare(made.suspAxis.axisMax, zoomed)
            dialog.suspZoom.yZoomReset()
            waitForRendering(dialog.contentItem)
        } finally {
            dialog.close()
        }
    }

    function test_1_series_data() {
        var rows = []
        var columns = ["SuspensionFFT", "SuspensionVelocityFFT", "SuspensionAccelerationFFT"]
        var axes = ["suspAxis", "velocityAxis", "accelerationAxis"]
        for (var f = 0; f < 3; ++f) {
            for (var n = 1; n <= 4; ++n)
                rows.push({ tag: families[f] + n, name: families[f] + n + "Item", x: columns[f] + "_xAxis",
                            y: columns[f] + n, axis: axes[f], role: "susp" + n })
        }
        return rows
    }

    function test_1_series(data) {
        var c = chart()
        compare(c.seriesInstantiator.count, 12)
        var s = series(data.name)
        verify(s, data.name)
        compare(s.xColumn, DataFields[data.x])
        compare(s.yColumn, DataFields[data.y])
        compare(s.axis, c[data.axis])
        verify(Qt.colorEqual(s.chartColor, Palette[data.role]))
        compare(s.model, Jol.run.mainData.model)
        compare(s.parent, c.chart)
    }

    // The axes: sides, captions by travel type, step ticks of 1 from 0.
    function test_2_axes_data() {
        return [
            { tag: "suspension", type: SuspTravelType.Suspension,
              labels: ["Suspension - Amplitude", "Suspension velocity - Amplitude", "Suspension Acceleration - Amplitude"] },
            { tag: "wheel", type: SuspTravelType.Wheel,
              labels: ["Wheel - Amplitude", "Wheel velocity - Amplitude", "Wheel Acceleration - Amplitude"] }
        ]
    }

    function test_2_axes(data) {
        CppUiLogic.suspTravelType = data.type
        var c = chart()
        var axes = [c.suspAxis, c.velocityAxis, c.accelerationAxis]
        compare(axes.map(function (a) { return a.label }), data.labels)
        compare(axes.map(function (a) { return a.axisPosition }), [JolAxis.AxisLeft, JolAxis.AxisRight, JolAxis.AxisRight])
        axes.forEach(function (a) {
            compare(a.axisMin, 0)
            compare(a.tickCount, 1)
            compare(a.tickStyle, JolAxis.TickStepStyle)
        })
        compare(c.chart.xMin, 0)
        compare(c.chart.xMax, 100)
        compare(c.chart.xLabel, "Frequency (Hz)")
        compare(c.chart.decimalNumbers, 0)
        compare(c.chart.syncSelection, false)
    }

    // The initial flags on a run: the travel spectra as lines on the left axis, whose
    // maximum is the rounded-up largest amplitude.
    function test_3_initialView() {
        openRun("v3-mtb")
        showView()
        var c = chart()
        compareDrawn(c, ["freqAnalysisSusp1Item", "freqAnalysisSusp2Item", "freqAnalysisSusp3Item", "freqAnalysisSusp4Item"])
        verify(c.suspAxis.visible && !c.velocityAxis.visible && !c.accelerationAxis.visible)
        var top = largest(["freqAnalysisSusp1Item", "freqAnalysisSusp2Item"])
        verify(top > 0)
        compare(c.suspAxis.axisMax, Math.ceil(top))
        compare(series("freqAnalysisSusp1Item").chartType, JolChartItem.LineSeries)
        verify(series("freqAnalysisSusp1Item").dataSize > 0)
        compare(c.chart.dirty, false)
        // The twelve series are the chart's own: a layout pass computes their figures.
        var s = series("freqAnalysisSusp1Item")
        s.avgValueInRange = NaN
        c.chart.dirty = true
        c.chart.updateChart(true)
        verify(!isNaN(s.avgValueInRange))
        shot(window, "frequency-" + runKind)
    }

    // One family alone shows its own axis, and scales it by its checked spectra only.
    function test_4_familyAlone_data() {
        return [
            { tag: "velocity 2", flag: "freqAnalysisSuspVelocity2", axes: [false, true, false] },
            { tag: "acceleration 2", flag: "freqAnalysisSuspAcceleration2", axes: [false, false, true] },
            { tag: "travel 2", flag: "freqAnalysisSusp2", axes: [true, false, false] },
            { tag: "none", flag: "", axes: [false, false, false] }
        ]
    }

    function test_4_familyAlone(data) {
        openRun("v3-mtb")
        showView()
        var c = chart()
        setOnly(data.flag === "" ? [] : [data.flag])
        // A spectrum checked now is computed now.
        tryVerify(function () { return !Jol.run.mainData.fastFourierTransform.computing() }, 60000)
        compareDrawn(c, data.flag === "" ? [] : [data.flag + "Item"])
        var axes = [c.suspAxis, c.velocityAxis, c.accelerationAxis]
        compare(axes.map(function (a) { return a.visible }), data.axes)
        for (var f = 0; f < 3; ++f) {
            var expected = data.axes[f] ? Math.ceil(largest([data.flag + "Item"])) : 0
            compare(axes[f].axisMax, expected, "axis " + f)
        }
        c.repaint()
        // A right axis alone leaves no left margin; an empty chart has neither.
        compare(c.chart.plotArea.x > 0, data.axes[0])
        shot(window, "frequency-" + data.tag.replace(" ", "-"))
    }

    // The spectra cover the whole run: a window of its last tenth leaves the axes as they are.
    function test_5_windowLeavesAxes() {
        openRun("v3-mtb")
        showView()
        setOnly(["freqAnalysisSusp1", "freqAnalysisSuspVelocity1", "freqAnalysisSuspAcceleration2"])
        var c = chart()
        var before = [c.suspAxis.axisMax, c.velocityAxis.axisMax, c.accelerationAxis.axisMax]
        verify(before[0] > 0 && before[1] > 0 && before[2] > 0, before.join(" "))
        SelecMgr.selectionFrom = 0.9
        SelecMgr.selectionTo = 1.0
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(SelecMgr.selectionFromAxis, 0.9)
        compare([c.suspAxis.axisMax, c.velocityAxis.axisMax, c.accelerationAxis.axisMax], before)
        // Each from its spectra's whole columns, not from the rows the window's ratios give.
        compare(before, [Math.ceil(largest(["freqAnalysisSusp1Item"])), Math.ceil(largest(["freqAnalysisSuspVelocity1Item"])),
                         Math.ceil(largest(["freqAnalysisSuspAcceleration2Item"]))])
        compare(c.chart.xMax, 100)
        compare(series("freqAnalysisSusp1Item").selectedRangeStart, 0)
        compare(series("freqAnalysisSusp1Item").selectedRangeEnd, series("freqAnalysisSusp1Item").dataSize)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The side panel's labels by run type and travel type; a button toggles its flag.
    function test_6_panelLabels_data() {
        return [
            { tag: "MTB", run: "MTB", type: SuspTravelType.Suspension, labels: ["Fork", "Shock", "Rear left", "Rear right"], title: "Position - Suspension" },
            { tag: "MX wheel", run: "MX", type: SuspTravelType.Wheel, labels: ["Front", "Rear", "Rear left", "Rear right"], title: "Position - Wheel" },
            { tag: "QUAD", run: "QUAD", type: SuspTravelType.Suspension, labels: ["Front left", "Front right", "Rear", "Rear right"], title: "Position - Suspension" },
            { tag: "CAR", run: "CAR", type: SuspTravelType.Wheel, labels: ["Front left", "Front right", "Rear left", "Rear right"], title: "Position - Wheel" }
        ]
    }

    function test_6_panelLabels(data) {
        showView()
        CppUiLogic.runType = data.run
        CppUiLogic.suspTravelType = data.type
        for (var n = 1; n <= 4; ++n) {
            var button = Fixture.byName(view, "freqAnalysisSuspVelocity" + n + "Checked")
            verify(button, "button " + n)
            compare(button.text, data.labels[n - 1])
            compare(button.visible, ChartsVisibMgr["susp" + n] === true, "button " + n)
        }
        var panel = Fixture.find(view, function (o) { return o.title === data.title })
        verify(panel, data.title)
        var velocity2 = Fixture.byName(view, "freqAnalysisSuspVelocity2Checked")
        verify(!velocity2.checked)
        velocity2.clicked()
        compare(UiLogic.freqAnalysisSuspVelocity2Checked, true)
        verify(velocity2.checked)
        velocity2.clicked()
        compare(UiLogic.freqAnalysisSuspVelocity2Checked, false)
    }

    // A chart-type change repaints once, 100 ms after the last; the radio buttons set it.
    function test_7_debouncedRepaint() {
        openRun("v3-mtb")
        showView()
        var c = chart()
        repaintSpy.target = c.repaintTimer
        repaintSpy.clear()
        var scatter = Fixture.byName(view, "freqAnalysisChartType_scatter_chart")
        var lines = Fixture.byName(view, "freqAnalysisChartType_lines_chart")
        verify(lines.btnChecked && !scatter.btnChecked)
        scatter.clicked()
        lines.clicked()
        scatter.clicked()
        compare(UiLogic.freqAnalysisChartType, JolChartItem.ScatteredPoints)
        verify(scatter.btnChecked && !lines.btnChecked)
        compare(repaintSpy.count, 0)
        repaintSpy.wait()
        compare(repaintSpy.count, 1)
        verify(!c.repaintTimer.running)
        compare(series("freqAnalysisSusp1Item").chartType, JolChartItem.ScatteredPoints)
        compare(c.chart.dirty, false)
        // The lines first, in the side panel as in the dialog.
        verify(lines.mapToItem(null, 0, 0).y < scatter.mapToItem(null, 0, 0).y)
    }

    // The state machine: a selection recomputes the spectra's figures and marks both charts
    // dirty; a render repaints the shown one; the closed dialog paints when it opens.
    function test_8_stateMachine() {
        openRun("v3-mtb")
        showView()
        // The dialog's chart, once made, follows the cycles while closed.
        view.dialog.open()
        tryVerify(function () { return view.dialog.chartComponent !== null })
        waitForRendering(view.dialog.contentItem)
        view.dialog.close()
        var charts = [chart(), view.dialog.chartComponent]
        var spoil = function () {
            charts.forEach(function (c) {
                c.chart.dirty = false
                c.seriesInstantiator.objectAt(0).maxValue = NaN
                c.seriesInstantiator.objectAt(0).maxValueInRange = NaN
            })
        }
        // A window the spectra do not follow, with the spectra as they were: nothing to take
        // again, nothing to draw.
        spoil()
        JolSM.frequencyAnalysisView.applySelection("")
        charts.forEach(function (c, i) {
            verify(!c.chart.dirty, "chart " + i)
            verify(isNaN(c.seriesInstantiator.objectAt(0).maxValue), "chart " + i)
        })
        // Spectra that changed since the figures were taken, or a window they follow.
        var fft = Jol.run.mainData.fastFourierTransform
        var cases = [
            { name: "changed spectra",
              before: function () { charts.forEach(function (c) { c.figuresRevision = fft.spectraRevision() - 1 }) },
              after: function () {} },
            { name: "followed window", before: function () { CppUiLogic.freqAnalysisSyncSelec = true },
              after: function () { CppUiLogic.freqAnalysisSyncSelec = false } }
        ]
        cases.forEach(function (k) {
            k.before()
            tryVerify(function () { return !fft.computing() }, 60000)
            spoil()
            JolSM.frequencyAnalysisView.applySelection("")
            k.after()
            charts.forEach(function (c, i) {
                verify(c.chart.dirty, k.name + ", chart " + i)
                verify(!isNaN(c.seriesInstantiator.objectAt(0).maxValue), k.name + ", chart " + i)
                verify(!isNaN(c.seriesInstantiator.objectAt(0).maxValueInRange), k.name + ", chart " + i)
            })
        })
        JolSM.frequencyAnalysisView.updateCharts("")
        compare(chart().chart.dirty, false)
        compare(view.dialog.chartComponent.chart.dirty, true)
        // A configuration may bring new spectra: their figures and the axes follow.
        chart().seriesInstantiator.objectAt(0).maxValue = NaN
        JolSM.frequencyAnalysisView.configureCharts("")
        verify(chart().chart.dirty)
        verify(!isNaN(chart().seriesInstantiator.objectAt(0).maxValue))
        JolSM.frequencyAnalysisView.updateCharts("")
        compare(chart().chart.dirty, false)
        view.dialog.open()
        tryCompare(view.dialog.chartComponent.chart, "dirty", false)
        view.dialog.close()
        chart().chart.dirty = false
        JolSM.imuChartsView.applySelection("")
        compare(chart().chart.dirty, false)
    }

    // The dialog: x steps of 10 Hz down to 10 Hz and back; y steps of 2 on each axis, refused
    // where the maximum would reach 0; resets to the computed range. The tab's chart stays.
    function test_9_dialogZoom() {
        openRun("v3-mtb")
        showView()
        setOnly(["freqAnalysisSusp1", "freqAnalysisSuspVelocity1", "freqAnalysisSuspAcceleration1"])
        var dialog = view.dialog
        chart().openInFullTool.clicked()
        tryVerify(function () { return dialog.visible })
        var c = dialog.chartComponent
        verify(!c.openInFullTool.visible)
        compare(c.interactor.zoomEnabled, false)
        tryCompare(c.chart, "dirty", false)
        for (var step = 1; step <= 9; ++step) {
            dialog.suspZoom.xZoomPlus()
            compare(c.chart.xMax, 100 - 10 * step)
        }
        dialog.suspZoom.xZoomPlus()
        compare(c.chart.xMax, 10)
        compare(c.chart.dirty, false)
        shot(dialog, "frequency-dialog-zoomed")
        dialog.suspZoom.xZoomMinus()
        compare(c.chart.xMax, 20)
        // The other panels' x rows leave the range alone.
        dialog.velocityZoom.xZoomPlus()
        dialog.accelerationZoom.xZoomReset()
        compare(c.chart.xMax, 20)
        dialog.suspZoom.xZoomReset()
        compare(c.chart.xMax, 100)

        var panels = [dialog.suspZoom, dialog.velocityZoom, dialog.accelerationZoom]
        var axes = [c.suspAxis, c.velocityAxis, c.accelerationAxis]
        for (var f = 0; f < 3; ++f) {
            var top = axes[f].axisMax
            verify(top > 0, "axis " + f)
            var others = axes.filter(function (a, i) { return i !== f }).map(function (a) { return a.axisMax })
            panels[f].yZoomMinus()
            compare(axes[f].axisMax, top + 2)
            for (var i = 0; i < top; ++i)
                panels[f].yZoomPlus()
            verify(axes[f].axisMax > 0 && axes[f].axisMax <= 2, "axis " + f + ": " + axes[f].axisMax)
            compare(axes.filter(function (a, i) { return i !== f }).map(function (a) { return a.axisMax }), others)
            panels[f].yZoomReset()
            compare(axes[f].axisMin, 0)
            compare(axes[f].axisMax, top)
        }
        // The tab's chart kept its own range.
        compare(chart().chart.xMax, 100)
        shot(dialog, "frequency-dialog")
        dialog.close()
    }

    // Both run kinds drawn, with the dialog kept as a picture.
    function test_a_runs_data() {
        return [{ tag: "v3-mtb", kind: "v3-mtb" }, { tag: "pro8", kind: "pro8" }]
    }

    function test_a_runs(data) {
        openRun(data.kind)
        showView()
        var c = chart()
        tryCompare(c.chart, "dirty", false)
        verify(series("freqAnalysisSusp1Item").dataSize > 0)
        verify(c.suspAxis.axisMax > 0)
        shot(window, "frequency-view-" + data.kind)
        view.dialog.open()
        tryCompare(view.dialog.chartComponent.chart, "dirty", false)
        shot(view.dialog, "frequency-dialog-" + data.kind)
        view.dialog.close()
    }

    // The run computes its spectra only while the view or its dialog is on screen; hidden, the
    // view keeps the ones it showed, and a run opened meanwhile gets them when it is shown.
    function test_b_spectraWhileShown() {
        var fft = Jol.run.mainData.fastFourierTransform
        openRun("v3-mtb")
        showView()
        verify(fft.wanted())
        verify(series("freqAnalysisSusp1Item").dataSize > 0)
        sideBar.viewButton(JolViews.StackView).checked = true
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
        verify(!fft.wanted())
        verify(series("freqAnalysisSusp1Item").dataSize > 0)
        view.dialog.open()
        tryVerify(function () { return view.dialog.visible })
        verify(fft.wanted())
        view.dialog.close()
        tryVerify(function () { return !view.dialog.visible })
        verify(!fft.wanted())

        openRun("pro8")
        verify(!fft.computing())
        compare(series("freqAnalysisSusp1Item").dataSize, 0)
        showView()
        verify(fft.wanted())
        var c = chart()
        tryCompare(c.chart, "dirty", false)
        verify(series("freqAnalysisSusp1Item").dataSize > 0)
        verify(c.suspAxis.axisMax > 0)
    }

    // The run computes the spectra the chart shows, with the first suspension's of each kind
    // shown (its axis is the kind's frequency column), and no other; a spectrum checked while
    // the view is shown arrives then.
    function test_bb_onlyCheckedComputed_data() {
        return [
            { tag: "travel", flags: ["freqAnalysisSusp1", "freqAnalysisSusp2"], computed: ["freqAnalysisSusp1", "freqAnalysisSusp2"],
              then: "freqAnalysisSuspVelocity2", more: ["freqAnalysisSuspVelocity1", "freqAnalysisSuspVelocity2"] },
            { tag: "velocity 2", flags: ["freqAnalysisSuspVelocity2"], computed: ["freqAnalysisSuspVelocity1", "freqAnalysisSuspVelocity2"],
              then: "freqAnalysisSuspAcceleration1", more: ["freqAnalysisSuspAcceleration1"] }
        ]
    }

    function test_bb_onlyCheckedComputed(data) {
        sideBar.viewButton(JolViews.StackView).checked = true
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
        // A run opened afresh holds no spectra.
        runKind = ""
        openRun("v3-mtb")
        setOnly(data.flags)
        showView()
        var all = []
        families.forEach(function (f) { all.push(f + "1", f + "2") })
        var check = function (computed) {
            all.forEach(function (name) {
                var size = series(name + "Item").dataSize
                if (computed.indexOf(name) >= 0)
                    verify(size > 0, name + " not computed")
                else
                    compare(size, 0, name + " computed though not shown")
            })
        }
        check(data.computed)
        var c = chart()
        tryCompare(c.chart, "dirty", false)
        verify(c.chart.drawnCurrent())

        setOnly(data.flags.concat([data.then]))
        tryVerify(function () { return !Jol.run.mainData.fastFourierTransform.computing() }, 60000)
        check(data.computed.concat(data.more))
        tryCompare(c.chart, "dirty", false)
        verify(series(data.then + "Item").maxValue > 0)
        // The next test opens its run afresh.
        runKind = ""
    }

    // While the spectra are computed the chart shows a busy indicator, gone when they arrive;
    // then every amplitude axis shown carries at least three labelled ticks with grid lines.
    function test_c_busyUntilSpectraArrive() {
        var fft = Jol.run.mainData.fastFourierTransform
        setOnly(["freqAnalysisSusp1", "freqAnalysisSuspVelocity1", "freqAnalysisSuspAcceleration1"])
        sideBar.viewButton(JolViews.StackView).checked = true
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
        openRun("v3-mtb")
        busyWatch.indicator = Fixture.byName(view, "frequencyBusyIndicator")
        verify(busyWatch.indicator)
        busyWatch.seen = []
        busyWatch.target = fft
        showView()
        busyWatch.target = null
        // Shown while the spectra were on their way, gone once they arrived.
        verify(busyWatch.seen.indexOf("true:true") >= 0, JSON.stringify(busyWatch.seen))
        compare(busyWatch.seen[busyWatch.seen.length - 1], "false:false")
        verify(!busyWatch.indicator.visible)
        var c = chart()
        tryCompare(c.chart, "dirty", false)
        var labels = c.chart.tickLabels()
        compare(labels.y.length, 3)
        for (var i = 0; i < labels.y.length; ++i)
            verify(labels.y[i].length >= 3, "axis " + i + ": " + JSON.stringify(labels.y[i]))
        shot(window, "frequency-after-spectra")
    }

    function layOutAs(width, height) {
        UiSettings.screenWidth = width
        UiSettings.screenHeight = height
        window.width = width
        window.height = height
        tryCompare(window, "width", width)
        tryCompare(window, "height", height)
    }

    function test_d_labelsClearOfTools_data() {
        var rows = []
        var sizes = [[1366, 768], [1600, 900], [1920, 1080]]
        var choices = [
            { tag: "fork velocity", flags: ["freqAnalysisSuspVelocity1"] },
            { tag: "travel, velocity and acceleration",
              flags: ["freqAnalysisSusp1", "freqAnalysisSuspVelocity1", "freqAnalysisSuspAcceleration2"] }
        ]
        choices.forEach(function (c) {
            sizes.forEach(function (s) {
                rows.push({ tag: c.tag + " at " + s[0] + "x" + s[1], flags: c.flags, width: s[0], height: s[1] })
            })
        })
        return rows
    }
    // The chart's tools cover what lies under them: no tick label of any axis, the right ones'
    // top labels included, lies under a tool button, and every label lies inside the chart.
    function test_d_labelsClearOfTools(data) {
        openRun("v3-mtb")
        layOutAs(data.width, data.height)
        setOnly(data.flags)
        showView()
        var c = chart()
        tryCompare(c.chart, "dirty", false)
        tryVerify(function () { return c.chart.drawnCurrent() })
        waitForRendering(window.contentItem)
        // The tools' frame is opaque: whatever lies under any of it is hidden.
        verify(c.tools.visible && c.tools.width > 0 && c.tools.height > 0, "the view's tools")
        var p = c.tools.mapToItem(c.chart, 0, 0)
        var t = { x: p.x, y: p.y, w: c.tools.width, h: c.tools.height }
        var labels = c.chart.tickLabels()
        compare(labels.y.length, data.flags.length)
        verify(labels.boxes.length > 0)
        var problems = []
        labels.boxes.forEach(function (l) {
            if (l.x < -0.5 || l.y < -0.5 || l.x + l.width > c.chart.width + 0.5 || l.y + l.height > c.chart.height + 0.5)
                problems.push("'" + l.text + "' outside the chart at " + [l.x, l.y])
            var ox = Math.min(l.x + l.width, t.x + t.w) - Math.max(l.x, t.x)
            var oy = Math.min(l.y + l.height, t.y + t.h) - Math.max(l.y, t.y)
            if (ox > 0 && oy > 0)
                problems.push("'" + l.text + "' under the tools at " + [Math.round(l.x), Math.round(l.y)])
        })
        shot(window, "frequency-tools-" + data.width + "x" + data.height + "-" + data.flags.length)
        layOutAs(1600, 900)
        compare(problems, [])
    }
}
