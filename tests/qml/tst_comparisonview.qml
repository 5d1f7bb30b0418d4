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
        // A timing device's run has no comparison view: the side bar leaves it. The page being
        // left stays visible until the view stack's transition ends, which on a loaded machine
        // outlasts a test function.
        tryVerify(function () { return !page.viewStack.busy })
        if (Jol.run.mainData.isOpen && !view.visible)
            showComparison()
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
        var a = channelChart().axisFor(key)
        verify(a, key)
        compare(a.objectName, "compAxis_" + key)
        return a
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

    // Through the load button, the file chosen in its dialog.
    function loadComparison(path) {
        compFinishedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compFinishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Charts drawn with no run open: a millimetre travel axis of 1000, and the second run's
    // series empty.
    function test_00_noRun() {
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        compare(axis("travelMm").visible, true)
        compare(axis("travelMm").axisMax, 1000)
        compare(axis("travelPercent").visible, false)
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        compare(axis("travelPercent").visible, true)
        compare(axis("travelPercent").axisMax, 100)
        compare(channelChart().interactor.enabled, false)
        compare(channelChart().run1Series.length, 21)
        // Every series is drawn on its axis.
        compare(series(1, "fork").axis, axis("travelPercent"))
        compare(series(2, "shock").axis, axis("travelPercent"))
        compare(series(2, "gpsSpeed").axis, axis("speed"))
        compare(series(1, "steering").axis, axis("steering"))
        compare(channelChart().run2Series.length, 21)
    }

    function test_01_sourceWithoutComparisonRun() {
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

    // With the main run open and no run compared yet, the second run's rows and its delta
    // have no figure: they read "-", while the main run's rows read its own.
    function test_01b_nothingComparedYet_data() {
        return [{ tag: "fork", channel: "fork" }, { tag: "shock", channel: "shock" }, { tag: "GPS speed", channel: "gpsSpeed" },
                { tag: "IMU acceleration X", channel: "intAccX", four: true },
                { tag: "IMU gyroscope Z", channel: "intGyroZ", four: true },
                { tag: "delta chart marker", delta: true }]
    }
    function test_01b_nothingComparedYet(data) {
        if (!Jol.run.mainData.isOpen)
            openMain(ride("Alone", { trackLength: 1000 }))
        compare(Jol.run.comparData.isOpen, false)
        if (data.delta) {
            // The delta chart's bar carries no delta figure; the chart itself is laid out.
            verify(firstTab.deltaChart.areaSeries.visible)
            compare(shownLabels(firstTab.deltaChart.interactor), [])
            return
        }
        var run1 = item(firstTab.channelControls, "legend1_" + data.channel)
        var run2 = item(firstTab.channelControls, "legend2_" + data.channel)
        if (data.four) {
            // Minimum, negative and positive averages, maximum.
            tryVerify(function () { return /^-?[0-9]+\.[0-9]$/.test(run1.cellTexts[3]) }, 30000, JSON.stringify(run1.cellTexts))
            compare(run2.cellTexts, ["-", "-", "-", "-"])
            return
        }
        tryVerify(function () { return /^[0-9]+\.[0-9]$/.test(run1.rightCell.text) }, 30000, run1.rightCell.text)
        verify(Number(run1.rightCell.text) > 0, run1.rightCell.text)
        compare([run2.leftCell.text, run2.rightCell.text], ["-", "-"])
        verify(/^[0-9]+\.[0-9]{3} s$/.test(item(firstTab.deltaControls, "compDeltaRun1").value))
        compare(item(firstTab.deltaControls, "compDeltaRun2").value, "-")
        compare(String(item(firstTab.deltaControls, "compDeltaRun2").boxColor), String(Palette.none))
    }

    // The main run alone, before any run is compared, over a selection: the distance axis is
    // the main run's own distance over the selection, with three labels or more inside it, and
    // the main run's series are drawn there; the delta axis is labelled too.
    function test_01c_mainRunAloneOverASelection() {
        if (!Jol.run.mainData.isOpen)
            openMain(ride("Alone", { trackLength: 1000 }))
        compare(Jol.run.comparData.isOpen, false)
        var model1 = Jol.run.mainData.model
        var rows = model1.getColumnLimit(DataFields.DistanceRun1)
        verify(rows > 100, "the main run's distance column holds " + rows + " rows")
        var metres = TestSupport.columnValues(model1, DataFields.DistanceRun1, 0, rows)
        var total = metres[rows - 1]
        verify(total > 30, "the ride covers " + total + " m")
        fuzzyCompare(comparison.distance, total, 1e-9)
        SelecMgr.resetData()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        SelecMgr.selectionFrom = 0.4
        SelecMgr.selectionTo = 0.8
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var chart = channelChart().chart
        fuzzyCompare(chart.xMin, 0.4 * total, 1e-6)
        fuzzyCompare(chart.xMax, 0.8 * total, 1e-6)
        // The fork of the main run has samples in the window, and is drawn.
        var fork = series(1, "fork")
        verify(fork.visible)
        var inWindow = metres.filter(function (m) { return m >= chart.xMin && m <= chart.xMax }).length
        verify(inWindow > 100, inWindow + " samples between " + chart.xMin + " and " + chart.xMax + " m")
        var charts = [channelChart(), firstTab.deltaChart]
        for (var i = 0; i < charts.length; ++i) {
            charts[i].chart.dirty = true
            charts[i].chart.updateChart()
            var labels = charts[i].chart.tickLabels()
            verify(labels.x.length >= 3, JSON.stringify(labels.x))
            labels.x.forEach(function (l) {
                verify(Number(l) >= charts[i].chart.xMin - 1e-6 && Number(l) <= charts[i].chart.xMax + 1e-6, l)
            })
            verify(labels.y.length > 0 && labels.y[0].length >= 3, JSON.stringify(labels.y))
        }
        SelecMgr.resetData()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function test_02_loadSameLoop() {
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
        compare(series(2, "fork").model, model2)
        compare(series(1, "fork").model, Jol.run.mainData.model)
        // The chart lays out the generated axes: the travel axis takes the left margin.
        verify(channelChart().chart.plotArea.x > 20, String(channelChart().chart.plotArea.x))
        compare(item(firstTab.deltaControls, "compDeltaRun2").name, Jol.run.comparData.summary.summaryData.runName)
        verify(item(firstTab.deltaControls, "compDeltaRun2").value.match(/^-?[0-9]+\.[0-9]{3} s$/))
        // With a compared run the delta chart's bar reads the delta.
        var labels = shownLabels(firstTab.deltaChart.interactor)
        verify(labels.length === 1 && /^valueLabel -?[0-9]+\.[0-9]{2} s$/.test(labels[0]), JSON.stringify(labels))
    }

    // What the comparison view shows of the pair on screen: the comparison run, its name and
    // figures, the delta, the charts' rows and the map's tracks.
    function comparisonState() {
        var mapChars = Jol.run.mapCharacteristics
        return {
            path: Jol.run.comparData.runPath.toString(),
            name: Jol.run.comparData.summary.summaryData.runName,
            distance: comparison.distance,
            delta: deltaRows(),
            box: [model2.gpsLatMin, model2.gpsLatMax, model2.gpsLonMin, model2.gpsLonMax],
            forkRows: series(2, "fork").dataSize,
            run2Label: item(firstTab.deltaControls, "compDeltaRun2").name,
            tracks: [mapChars.polylines.length, mapChars.polylinesComp.length],
            loads: UiLogic.runLoadCount
        }
    }

    // A run whose track overlaps the main run's by less than 90 %: the question comes before
    // anything of it replaces the pair on screen; "No" leaves the comparison exactly as it was
    // (no calculation of the file is even started), "Yes" compares it.
    function test_03_loadOtherLoop_data() {
        return [{ tag: "No", answer: false }, { tag: "Yes", answer: true }]
    }
    function test_03_loadOtherLoop(data) {
        var before = comparisonState()
        var path = ride("Other loop " + data.tag, { trackLength: 1000, trackSeed: 3 })
        TestSupport.answerQuestions(data.answer)
        compFinishedSpy.clear()
        compStoppedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        if (data.answer)
            compFinishedSpy.wait(120000)
        else
            compStoppedSpy.wait(120000)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var questions = TestSupport.questions()
        compare(questions.length, 1, JSON.stringify(questions))
        var asked = /^The tracks are not identical\. They overlaps ([0-9]+) %\.\nWould you like to continue \?$/.exec(questions[0])
        verify(asked, questions[0])
        verify(Number(asked[1]) < 90, asked[1])
        compare(content.loadingPanel.visible, false)
        compare(content.loadButton.triggeredOpenRun, false)
        var after = comparisonState()
        if (!data.answer) {
            compare(JSON.stringify(after), JSON.stringify(before))
            compare(compFinishedSpy.count, 0)
            return
        }
        // The question's figure is the one the loaded pair gives.
        compare(Number(asked[1]), Math.trunc(Jol.run.mainData.model.getRunOverlap(model2)))
        compare(after.path, TestSupport.fileUrl(path).toString())
        compare(after.name, "Other loop Yes")
        compare(after.loads, before.loads + 1)
        verify(JSON.stringify(after.delta) !== JSON.stringify(before.delta))
    }

    // The question is asked below 90 % only; a percentage that is not a number compares at once.
    function test_04_overlapDecision_data() {
        return [
            { tag: "89.6", percentage: 89.6, questions: ["The tracks are not identical. They overlaps 89 %.\nWould you like to continue ?"] },
            { tag: "90", percentage: 90, questions: [] },
            { tag: "NaN", percentage: NaN, questions: [] }
        ]
    }
    function test_04_overlapDecision(data) {
        TestSupport.answerQuestions(false)
        var accepted = comparison.acceptsOverlap(data.percentage, UiSettings.appName, content.loadButton.overlapQuestion())
        compare(TestSupport.questions(), data.questions)
        compare(accepted, data.questions.length === 0)
    }

    function test_05_failedLoad() {
        var path = folder + "/Broken.jol"
        verify(TestSupport.writeText(path, "not a run file"))
        // The comparison run on screen, if any, keeps its address.
        var shown = Jol.run.comparData.runPath.toString()
        compStoppedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(content.loadButton)
        compStoppedSpy.wait(60000)
        tryCompare(content.loadingPanel, "visible", false)
        compare(Jol.run.comparData.runPath.toString(), shown)
        compare(content.loadButton.triggeredOpenRun, false)
        // The reader's error reaches the user as in the program.
        tryVerify(function () { return page.messageDialog.visible })
        page.messageDialog.close()
    }

    function dragShift(seconds) {
        var interactor = channelChart().interactor
        var duration = Jol.run.mainData.model.timeTo - Jol.run.mainData.model.timeFrom
        verify(interactor.width > 300, String(interactor.width))
        mousePress(interactor, 50, 20)
        mouseMove(interactor, 250, 20)
        // The pointer's share of the plot, a window of the run, as exactly that time.
        SelecMgr.currentIndexPosition = SelecMgr.selectionFrom
                + seconds / (duration * (SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis))
        compare([UiLogic.compDragRunChecked, SelecMgr.selecting, channelChart().dragTimeLabel.visible], [true, true, true])
        compare(channelChart().dragTimeLabel.text, seconds.toFixed(3) + " s")
        mouseRelease(interactor, 250, 20)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function test_06_alignment() {
        loadComparison(ride("Aligned", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        var shift = item(firstTab.channelControls, "compShiftPanel")
        var reset = item(shift, "compShiftReset")
        compare(shift.visible, false)
        var unshifted = deltaRows()
        verify(unshifted.length > 10)

        mouseClick(content.alignmentToggle)
        compare(UiLogic.compDragRunChecked, true)
        compare(UiLogic.compInteracType, 3)
        compare(channelChart().interactor.interactionType, 3)
        compare(shift.visible, true)
        compare(reset.enabled, false)
        compare(item(shift, "compShiftText").text, "Shift time : 0.000 s")

        // Shorter than 10 pixels: a click, no shift.
        var interactor = channelChart().interactor
        mousePress(interactor, 50, 20)
        mouseMove(interactor, 59, 20)
        mouseRelease(interactor, 59, 20)
        compare(model2.shiftValue, 0)

        dragShift(0.5)
        compare(model2.shiftValue, 500)
        dragShift(0.25)
        compare(model2.shiftValue, 750)
        compare(item(shift, "compShiftText").text, "Shift time : 0.750 s")
        compare(reset.enabled, true)
        // The comparison run is found 750 samples later: its deltas grow by 0.75 s.
        var shifted = deltaRows()
        var mid = Math.floor(unshifted.length / 2)
        verify(Math.abs(shifted[mid] - unshifted[mid] - 0.75) < 0.01, shifted[mid] + " " + unshifted[mid])

        mouseClick(reset)
        compare(model2.shiftValue, 0)
        compare(reset.enabled, false)
        compare(deltaRows(), unshifted)

        mouseClick(content.alignmentToggle)
        compare(UiLogic.compDragRunChecked, false)
        compare(UiLogic.compInteracType, 1)
        compare(shift.visible, false)
    }

    // An enlarged window never opened holds no chart, through a selection and a completed
    // comparison too; opened, its chart is made with the page chart's window figures and
    // drawn, and it is the same chart when the window opens again.
    function test_06a_enlargedMadeWhenOpened_data() {
        return [
            { tag: "channel", dialog: "channelDialog", page: "channelChart",
              figures: function (c) {
                  return ["fork", "shock", "forkVelocity"].map(function (name) {
                      var s = c.seriesOf(1, name)
                      return [name, s.dataSize, s.avgValueInRange, s.maxValueInRange]
                  })
              } },
            { tag: "delta", dialog: "deltaDialog", page: "deltaChart",
              figures: function (c) {
                  return [c.areaSeries.dataSize, c.areaSeries.minValueInRange, c.areaSeries.maxValueInRange]
              } }
        ]
    }

    function test_06a_enlargedMadeWhenOpened(data) {
        var dialog = firstTab[data.dialog]
        compare(dialog.visible, false)
        compare(dialog.chartItem, null)
        SelecMgr.selectionFromAxis = 0.2
        SelecMgr.selectionToAxis = 0.6
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        firstTab.refresh()
        compare(dialog.chartItem, null)

        dialog.open()
        try {
            tryVerify(function () { return dialog.chartItem !== null && !dialog.chartItem.chart.dirty })
            var made = dialog.chartItem
            var pageFigures = data.figures(firstTab[data.page])
            verify(JSON.stringify(pageFigures).indexOf("null") < 0, JSON.stringify(pageFigures))
            compare(data.figures(made), pageFigures)
            compare([made.chart.xMin, made.chart.xMax], [firstTab[data.page].chart.xMin, firstTab[data.page].chart.xMax])
            dialog.visible = false
            dialog.open()
            compare(dialog.chartItem, made)
        } finally {
            dialog.visible = false
            SelecMgr.resetData()
            tryCompare(SelecMgr, "_figuresPending", false)
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        }
    }

    // The enlarged chart's toggle sets the flag; the page's follows it with the interaction.
    function test_07_enlargedToggle() {
        var toggle = item(firstTab.channelDialog.chartItem, "enlargedAlignmentToggle")
        compare(toggle.visible, true)
        compare(item(channelChart(), "enlargedAlignmentToggle").visible, false)
        toggle.toggle()
        toggle.toggled()
        compare(UiLogic.compDragRunChecked, true)
        compare(content.alignmentToggle.checked, true)
        compare(UiLogic.compInteracType, 3)
        UiLogic.compDragRunChecked = false
        compare(toggle.checked, false)
        compare(UiLogic.compInteracType, 1)
    }

    // At 500 samples per second the shift panel shows the dragged time, not twice too little.
    function test_08_alignment500Hz() {
        TestSupport.answerQuestions(true)
        loadComparison(ride("Half rate", { trackLength: 1000, runSeed: 2, rate: 500 }))
        UiLogic.compDragRunChecked = true
        dragShift(0.5)
        compare(model2.shiftValue, 250)
        compare(item(firstTab.channelControls, "compShiftText").text, "Shift time : 0.500 s")
        mouseClick(item(firstTab.channelControls, "compShiftReset"))
        compare(model2.shiftValue, 0)
        UiLogic.compDragRunChecked = false
    }

    function test_09_deltaAxis_data() {
        return [
            { tag: "span 0.05", min: -0.02, max: 0.03, axisMin: -0.02, axisMax: 0.03, decimals: 3, step: 0.006, first: -0.018 },
            { tag: "span 0.1", min: 0, max: 0.1, axisMin: 0, axisMax: 0.1, decimals: 2, step: 0.012, first: 0 },
            { tag: "span 0.5", min: -0.25, max: 0.25, axisMin: -0.25, axisMax: 0.25, decimals: 2, step: 0.06, first: -0.24 },
            { tag: "span 1", min: -0.5, max: 0.5, axisMin: -0.5, axisMax: 0.5, decimals: 1, step: 0.12, first: -0.48 },
            { tag: "span 5", min: -2, max: 3, axisMin: -2, axisMax: 3, decimals: 1, step: 0.6, first: -1.8 },
            { tag: "all positive", min: 0.2, max: 0.7, axisMin: 0, axisMax: 0.7, decimals: 2, step: 0.08, first: 0 },
            { tag: "all negative", min: -0.7, max: -0.2, axisMin: -0.7, axisMax: 0, decimals: 2, step: 0.08, first: -0.64 },
            // Under 0.01 s the axis is widened evenly to 0.01 s: its ticks read three labels or more.
            { tag: "empty series", min: NaN, max: NaN, axisMin: -0.005, axisMax: 0.005, decimals: 3, step: 0.001,
              first: -0.005 },
            { tag: "the same run: all 0", min: 0, max: 0, axisMin: -0.005, axisMax: 0.005, decimals: 3, step: 0.001,
              first: -0.005 },
            { tag: "span below 0.008", min: 0, max: 0.007, axisMin: -0.0015, axisMax: 0.0085, decimals: 3, step: 0.001,
              first: -0.001 }
        ]
    }
    function test_09_deltaAxis(data) {
        var chart = firstTab.deltaChart
        chart.areaSeries.minValueInRange = data.min
        chart.areaSeries.maxValueInRange = data.max
        fuzzyCompare(chart.axis.axisMin, data.axisMin, 1e-12)
        fuzzyCompare(chart.axis.axisMax, data.axisMax, 1e-12)
        compare(chart.axis.decimalNumbers, data.decimals)
        fuzzyCompare(chart.axis.tickCount, data.step, 1e-12)
        if (isNaN(data.first))
            verify(isNaN(chart.axis.bottomStartForTicks))
        else
            fuzzyCompare(chart.axis.bottomStartForTicks, data.first, 1e-12)
        compare(chart.axis.tickStyle, JolAxis.TickStepStyle)
        // Three labels or more, each within the axis.
        chart.chart.dirty = true
        chart.chart.updateChart()
        var labels = chart.chart.tickLabels().y[0]
        verify(labels.length >= 3, JSON.stringify(labels))
        labels.forEach(function (l) {
            var v = Number(l)
            verify(v >= chart.axis.axisMin - 1e-9 && v <= chart.axis.axisMax + 1e-9, l)
        })
        chart.refresh(true)
    }

    function test_10_speedAxis_data() {
        return [
            { tag: "37 and 52", run1: 37, run2: 52, max: 100 },
            { tag: "48 alone", run1: 48, run2: undefined, max: 50 },
            { tag: "exactly 100", run1: 100, run2: undefined, max: 100 },
            { tag: "empty series", run1: NaN, run2: undefined, max: 50 }
        ]
    }
    function test_10_speedAxis(data) {
        compare(axis("speed").visible, false)
        UiLogic.compR1SpeedSensorChecked = true
        UiLogic.compR2SpeedGpsChecked = data.run2 !== undefined
        series(1, "speedSensor1").maxValueInRange = data.run1
        if (data.run2 !== undefined)
            series(2, "gpsSpeed").maxValueInRange = data.run2
        compare(axis("speed").visible, true)
        compare(axis("speed").axisMax, data.max)
        compare(axis("speed").axisMin, 0)
        compare(axis("speed").label, "Speed (km/h)")
        tryCompare(series(1, "speedSensor1"), "visible", true)
        UiLogic.compR1SpeedSensorChecked = false
        UiLogic.compR2SpeedGpsChecked = false
        channelChart().refresh(true)
    }

    function test_11_wheelSeries() {
        UiLogic.compR1VShockChecked = true
        UiLogic.compR2VShockChecked = true
        tryCompare(series(1, "shockVelocity"), "visible", true)
        compare(series(1, "rearWheelVelocity").visible, false)
        compare(axis("velocity").label, "Fork/Shock speed (mm/s)")
        compare(series(2, "shockVelocity").overridePosAvg, model2.susp2CompressionAvg)
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        tryCompare(series(1, "rearWheelVelocity"), "visible", true)
        tryCompare(series(2, "rearWheelVelocity"), "visible", true)
        compare(series(1, "shockVelocity").visible, false)
        compare(series(2, "shockVelocity").visible, false)
        compare(series(1, "rearWheelVelocity").yColumn, DataFields.SuspensionVelocity2_Wheel)
        compare(series(1, "rearWheelVelocity").overridePosAvg, Jol.run.mainData.model.susp2CompressionAvg)
        compare(series(1, "rearWheelVelocity").overrideNegAvg, Jol.run.mainData.model.susp2ReboundAvg)
        compare(series(2, "rearWheelVelocity").overridePosAvg, 0)
        compare(axis("velocity").label, "Front/Rear wheel speed (mm/s)")
        compare(series(1, "fork").yColumn, DataFields.Suspension1_Wheel)
        compare(item(firstTab.channelControls, "legendVelocityPanel").title, "Velocity - Wheel")
        UiLogic.compR1VShockChecked = false
        UiLogic.compR2VShockChecked = false
        tryCompare(series(1, "rearWheelVelocity"), "visible", false)
    }

    function test_12_steering() {
        compare(axis("steering").visible, false)
        UiLogic.r2Steering1Checked = true
        compare(axis("steering").visible, true)
        compare([axis("steering").axisMin, axis("steering").axisMax], [-100, 100])
        compare(axis("steering").label, "Steering deg")
        tryCompare(series(2, "steering"), "visible", true)
        compare(series(1, "steering").visible, false)
        compare(series(2, "steering").yColumn, DataFields.Steering)
        compare(series(2, "steering").xColumn, DataFields.DistanceRun2)
        compare(series(2, "steering").model, model2)
        compare(String(series(2, "steering").chartColor), String(Palette.comp_steeringPos1))
        UiLogic.r2Steering1Checked = false
    }

    function test_13_customerSpeedLabels_data() {
        return [
            { tag: "customer", custom: "TORVANESK-0", labels: ["F sensor", "Sensor"], rear: true },
            { tag: "other", custom: "", labels: ["Sensor", "Sensor"], rear: false }
        ]
    }
    function test_13_customerSpeedLabels(data) {
        compare(CppUiLogic._TORVANESK, "TORVANESK-0")
        CppUiLogic.customRunType = data.custom
        var controls = firstTab.channelControls
        compare([item(controls, "legend1_speedSensor1").text, item(controls, "legend2_speedSensor1").text], data.labels)
        compare(item(controls, "legend1_speedSensor2").visible, data.rear)
        compare(item(controls, "legend2_speedSensor2").visible, data.rear)
        compare(item(controls, "legend1_speedSensor2").text, "R sensor")
    }

    // A legend button sets its series' flag and takes its colour.
    function test_14_legendButtons() {
        var row = item(firstTab.channelControls, "legend2_fork")
        compare(row.checked, false)
        compare(String(row.checkedColor), String(Palette.comp_susp1))
        row.button.toggle()
        row.button.toggled()
        compare(UiLogic.compR2ForkChecked, true)
        compare(series(2, "fork").visible, true)
        UiLogic.compR2ForkChecked = false
        compare(row.checked, false)
    }

    function test_15_deviceType() {
        var bar = content.tabBar
        bar.currentIndex = 4
        CppUiLogic.deviceType = DeviceType.Zuroza
        compare(bar.currentIndex, 0)
        var enabled = []
        for (var i = 1; i <= 10; ++i)
            enabled.push(item(bar, "compTab" + i).enabled)
        var ext = ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3
                || ChartsVisibMgr.extAcc100g4
        compare(enabled, [true, false, false, false, false, true, ext, true, false, true])
        CppUiLogic.deviceType = DeviceType.Telemetry
        compare(item(bar, "compTab2").enabled, true)
    }

    function test_16_summaryTabAndMapPanel() {
        var bar = content.tabBar
        bar.currentIndex = 9
        compare(content.tabStack.currentIndex, 9)
        compare([view.visible, Jol.run.mainData.summary.syncSelec, UiLogic.mapAltPanelVisible], [true, false, false])
        compare(content.summary.visible, true)
        bar.currentIndex = 1
        compare(UiLogic.mapAltPanelVisible, true)
        bar.currentIndex = 0
        compare(UiLogic.isComparison, true)
    }

    SignalSpy {
        id: configureSpy
        target: JolSM.compView
        signalName: "configureCharts"
    }

    function test_17_distanceSource() {
        var gps = item(firstTab.deltaControls, "compSourceGps")
        var sensor = item(firstTab.deltaControls, "compSourceSensor")
        verify(Jol.run.mainData.speedData.sensorAvailable)
        verify(Jol.run.comparData.speedData.sensorAvailable)
        var count = UiLogic.runLoadCount
        configureSpy.clear()
        mouseClick(sensor)
        compare(TestSupport.questions(), [])
        compare(UiLogic.compUseSpeedSensor, true)
        compare(sensor.checked, true)
        compare(gps.checked, false)
        var names = []
        for (var i = 0; i < configureSpy.count; ++i)
            names.push(configureSpy.signalArguments[i][0])
        // One configuration cycle under the name, then the selection reset's cycle.
        compare(names.filter(function (n) { return n !== "" }), ["comp_speed"])
        compare(names[0], "comp_speed")
        compare(UiLogic.runLoadCount, count + 1)
        verify(comparison.distance > 0)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        mouseClick(gps)
        compare(TestSupport.questions(), [])
        compare(UiLogic.compUseSpeedSensor, false)
        compare(UiLogic.runLoadCount, count + 2)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // A comparison run without a wheel-speed sensor: "Sensor" asks; Yes aborts the comparison
    // and both charts fall to an empty range with no delta shown.
    function test_18_sensorMissing() {
        TestSupport.answerQuestions(true)
        var path = TestSupport.writeRun(folder, "No sensor", "v2-car", 5000)
        loadComparison(path)
        verify(!Jol.run.comparData.speedData.sensorAvailable)
        var sensor = item(firstTab.deltaControls, "compSourceSensor")
        var question = "The speed sensor is not in use, which may result in incomplete data.\nWould you like to continue ?"

        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(false)
        compare([UiLogic.compUseSpeedSensor, sensor.checked], [false, false])
        mouseClick(sensor)
        compare(TestSupport.questions(), [question])
        compare(UiLogic.compUseSpeedSensor, false)
        compare(sensor.checked, false)

        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(true)
        compare(TestSupport.warnings(), [])
        mouseClick(sensor)
        compare(TestSupport.questions(), [question])
        compare(UiLogic.compUseSpeedSensor, true)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(comparison.distance, -1)
        compare(TestSupport.warnings(), [
            "double Comparison::getRunDistance(QVector<double>&) This vector does not contain any positive data!",
            "double Comparison::getMinDistance(QVector<double>&, QVector<double>&) One or both of the runs does not contain any relevant data.",
            "void Comparison::updateDeltaTime(bool) Delta time calculation aborted!"])
        TestSupport.clearWarnings()
        var charts = [firstTab.deltaChart, channelChart()]
        for (var i = 0; i < charts.length; ++i) {
            compare([charts[i].chart.xEdgeLeft, charts[i].chart.xEdgeRight, charts[i].chart.xMin, charts[i].chart.xMax],
                    [0, 0, 0, 0])
        }
        compare(firstTab.deltaChart.areaSeries.visible, false)
        compare(firstTab.deltaChart.lineSeries.visible, false)
        compare([series(1, "fork").wanted, series(1, "fork").visible], [false, false])
        compare(item(firstTab.deltaControls, "compDeltaRun1").value, "-")
        compare(item(firstTab.deltaControls, "compDeltaRun2").value, "-")
        compare(String(item(firstTab.deltaControls, "compDeltaRun2").boxColor), String(Palette.none))
        UiLogic.compUseSpeedSensor = false
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // Whatever the comparison logs of the GPS source of this run is its own.
        compare(TestSupport.warnings().filter(function (w) { return w.indexOf(" Comparison::") < 0 }), [])
        TestSupport.clearWarnings()
    }

    // The tab bar also moves while another view is shown (a device change returns it to the
    // first tab); the map panel stays as that view has it.
    function test_19_hiddenPageKeepsMapPanel() {
        mouseClick(sideBar.viewButton(JolViews.SummaryView))
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
        compare(Jol.run.mainData.summary.syncSelec, false)
        compare(UiLogic.mapAltPanelVisible, false)
        compare(UiLogic.isComparison, false)
        content.tabBar.currentIndex = 1
        compare(UiLogic.mapAltPanelVisible, false)
        content.tabBar.currentIndex = 0
        compare(UiLogic.mapAltPanelVisible, false)
    }

    // Every series of both runs on at 1600 x 900: every axis is shown, the plot keeps room
    // for the data and the series draw into it.
    function test_20_everyAxisPlotArea() {
        openMain(ride("Every axis", { trackLength: 1000 }))
        loadComparison(ride("Every axis 2", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        compare([window.width, window.height], [1600, 900])
        // Sized as on a screen of the window's size, as the program and the screenshots are.
        var screen = [UiSettings.screenWidth, UiSettings.screenHeight]
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        var chartItem = channelChart()
        var channels = chartItem.channels
        for (var i = 0; i < channels.length; ++i) {
            for (var r = 0; r < 2; ++r)
                UiLogic[channels[i].flags[r]] = true
        }
        tryVerify(function () { return series(1, "steering").visible && series(2, "externalAcc3").visible })
        chartItem.refresh(true)
        var shown = []
        for (i = 0; i < chartItem.axisTable.length; ++i) {
            if (chartItem.axisRepeater.objectAt(i).visible)
                shown.push(chartItem.axisTable[i].key)
        }
        compare(shown, ["travelPercent", "velocity", "speed", "brakes", "accTotal", "acc", "gyro", "externalAcc",
                        "steering"])
        var chart = chartItem.chart
        verify(chart.plotArea.width >= 0.4 * chart.width, JSON.stringify(chart.plotArea) + " of " + chart.width)
        verify(chart.plotArea.x + chart.plotArea.width <= chart.width)
        // The plot holds the series' lines, not only the grid lines of the axes.
        waitForRendering(window.contentItem)
        var path = TestSupport.artifactDir + "/comparison-every-axis.png"
        verify(TestSupport.grabWindow(window, path), path)
        var corner = chart.mapToItem(window.contentItem, chart.plotArea.x, chart.plotArea.y)
        var colours = TestSupport.colourCount(path, Qt.rect(corner.x, corner.y, chart.plotArea.width,
                                                            chart.plotArea.height))
        verify(colours > 30, "colours in the plot: " + colours)
        for (i = 0; i < channels.length; ++i) {
            for (r = 0; r < 2; ++r)
                UiLogic[channels[i].flags[r]] = r === 0 && i < 2
        }
        UiSettings.screenWidth = screen[0]
        UiSettings.screenHeight = screen[1]
    }

    // The texts of an interactor's value labels that are shown.
    function shownLabels(interactor) {
        var texts = []
        for (var i = 0; i < interactor.children.length; ++i) {
            var child = interactor.children[i]
            if ((child.objectName === "valueLabel" || child.objectName === "comparisonLabel") && child.visible)
                texts.push(child.objectName + " " + child.text)
        }
        return texts
    }

    // A selection applied while the enlarged views are closed leaves their copies alone; they
    // show the window's figures as they open.
    function test_21_enlargedFollowsOnOpen() {
        compare(firstTab.channelDialog.visible, false)
        var copy = firstTab.channelDialog.chartItem.seriesOf(1, "fork")
        var before = copy.avgValueInRange
        SelecMgr.selectionFromAxis = 0.1
        SelecMgr.selectionToAxis = 0.2
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        SelecMgr.currentIndexPosition = 0.37
        var shown = series(1, "fork")
        verify(shown.avgValueInRange !== before, String(before))
        compare(copy.avgValueInRange, before)
        firstTab.channelDialog.open()
        tryCompare(firstTab.channelDialog, "visible", true)
        compare(copy.avgValueInRange, shown.avgValueInRange)
        compare(copy.maxValueInRange, shown.maxValueInRange)
        // The copy's value labels, idle while it was closed, read the bar's values as it opens.
        var pageLabels = shownLabels(channelChart().interactor)
        var copyLabels = shownLabels(firstTab.channelDialog.chartItem.interactor)
        verify(pageLabels.length >= 2, String(pageLabels.length))
        compare(copyLabels, pageLabels)
        firstTab.channelDialog.visible = false
        firstTab.deltaDialog.open()
        tryCompare(firstTab.deltaDialog, "visible", true)
        compare(firstTab.deltaDialog.chartItem.areaSeries.minValueInRange, firstTab.deltaChart.areaSeries.minValueInRange)
        compare(firstTab.deltaDialog.chartItem.areaSeries.maxValueInRange, firstTab.deltaChart.areaSeries.maxValueInRange)
        firstTab.deltaDialog.visible = false
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // "Brakes | speed distrib": each chart's axis from its own series as the tab is shown, the
    // speed histogram not held at the brakes' floor of 4 %.
    function test_22_speedTabAxes() {
        TestSupport.answerQuestions(true)
        openMain(ride("Speed tab main", { trackLength: 1000 }))
        loadComparison(ride("Speed tab comparison", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        content.tabBar.currentIndex = 7
        var loader = item(content.tabStack, "compTabPage8")
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        var tab = loader.item
        var speedTop = 0
        var speedSeries = tab.speedChart.series
        for (var i = 0; i < speedSeries.length; ++i) {
            if (speedSeries[i].shown)
                speedTop = Math.max(speedTop, speedSeries[i].maxValue)
        }
        verify(speedTop > 4, String(speedTop))
        compare(tab.speedChart.axis.axisMax, Math.ceil(speedTop))
        var brakesTop = 4
        var brakesSeries = tab.brakesChart.series
        for (var b = 0; b < brakesSeries.length; ++b) {
            if (brakesSeries[b].shown)
                brakesTop = Math.max(brakesTop, brakesSeries[b].maxValue)
        }
        compare(tab.brakesChart.axis.axisMax, Math.ceil(brakesTop))
        content.tabBar.currentIndex = 0
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Another main run opened after a comparison: the open comparison run is compared with it
    // at once, never a chart of the pair before.
    function test_23_mainRunChangeComparesAnew() {
        TestSupport.answerQuestions(true)
        openMain(ride("Pair main", { trackLength: 1000 }))
        loadComparison(ride("Pair comparison", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        var before = deltaRows()
        var count = UiLogic.runLoadCount
        openMain(ride("New main", { trackLength: 1000, runSeed: 5, pace: 0.9 }))
        compare(UiLogic.runLoadCount, count + 1)
        var shown = deltaRows()
        var distance = comparison.distance
        verify(JSON.stringify(shown) !== JSON.stringify(before))
        compare(firstTab.deltaChart.chart.xEdgeRight, distance)
        // The pair on screen compared afresh gives the same chart.
        content.loadButton.compare(false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(comparison.distance, distance)
        compare(deltaRows(), shown)
    }

    // Runs without a GPS track: no overlap question; the wheel-speed sensors' distance is offered
    // where both runs have one, else the reason is told.
    function test_24_withoutGps_data() {
        return [{ tag: "wheel sensors only", sensor: true }, { tag: "neither", sensor: false }]
    }
    function test_24_withoutGps(data) {
        UiLogic.compUseSpeedSensor = false
        TestSupport.answerQuestions(true)
        openMain(ride("No GPS main " + data.tag, { trackLength: 1000, gps: false, wheelSensor: data.sensor }))
        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(true)
        loadComparison(ride("No GPS comparison " + data.tag,
                            { trackLength: 1000, runSeed: 2, gps: false, wheelSensor: data.sensor }))
        var questions = TestSupport.questions()
        var told = TestSupport.messages()
        var reason = "The comparison by GPS distance needs the GPS track of both runs, and neither run has one."
        if (data.sensor) {
            compare(questions.length, 1, JSON.stringify(questions))
            verify(questions[0].indexOf(reason) === 0, questions[0])
            verify(questions[0].indexOf("wheel-speed sensors") > 0, questions[0])
            compare(UiLogic.compUseSpeedSensor, true)
            verify(comparison.distance > 0, String(comparison.distance))
            verify(deltaRows().length > 0)
        } else {
            compare(questions, [])
            verify(told.some(function (m) { return m.indexOf(reason) === 0 && m.indexOf("cannot be compared") > 0 }),
                   JSON.stringify(told))
            compare(comparison.distance, -1)
        }
        UiLogic.compUseSpeedSensor = false
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        TestSupport.clearWarnings()
    }

    // A bike compared with a car: each run's suspensions by its own type, and the user told
    // which are compared.
    function test_25_bikeAgainstCar() {
        UiLogic.compUseSpeedSensor = false
        TestSupport.answerQuestions(true)
        openMain(ride("Bike against car", { trackLength: 1000 }))
        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(true)
        loadComparison(ride("Car against bike", { trackLength: 1000, kind: "v3-car" }))
        var controls = firstTab.channelControls
        compare(item(controls, "legend1_fork").text, "Fork")
        compare(item(controls, "legend1_shock").text, "Shock")
        compare(item(controls, "legend2_fork").text, "Front left")
        compare(item(controls, "legend2_shock").text, "Front right")
        compare(item(controls, "legend2_forkVelocity").text, "Front left")
        compare(item(controls, "legend2_shockVelocity").text, "Front right")
        compare(TestSupport.messages().filter(function (m) { return m.indexOf("different vehicle types") >= 0 }),
                ["The runs are of different vehicle types (MTB and CAR). The comparison sets Fork of run 1 with "
                 + "Front left of run 2 and Shock of run 1 with Front right of run 2."])
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/comparison-bike-car.png"))
        TestSupport.clearWarnings()
    }

    // A pair of rides of the same loop for the tests below, opened once.
    property bool pairOpen: false
    function openPair() {
        if (pairOpen)
            return
        TestSupport.answerQuestions(true)
        UiLogic.compUseSpeedSensor = false
        openMain(ride("Pair of the shift", { trackLength: 1000 }))
        loadComparison(ride("Pair of the shift 2", { trackLength: 1000, runSeed: 2, pace: 1.04 }))
        pairOpen = true
    }

    // The travel axis and the index bar's labels say their unit in every travel type, with the
    // words the other views use.
    function test_26_travelAxisWording_data() {
        return [
            { tag: "suspension percent", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent,
              key: "travelPercent", label: "Percentage (%)", axisUnit: "%" },
            { tag: "wheel percent", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent,
              key: "travelPercent", label: "Percentage (%)", axisUnit: "%" },
            { tag: "suspension millimetres", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim,
              key: "travelMm", label: "Fork/Shock use (mm)", axisUnit: "mm" },
            { tag: "wheel millimetres", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim,
              key: "travelMm", label: "Front/Rear wheel use (mm)", axisUnit: "mm" }
        ]
    }
    function test_26_travelAxisWording(data) {
        openPair()
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        compare(axis(data.key).visible, true)
        compare(axis(data.key).label, data.label)
        compare(axis(data.key).axisUnit, data.axisUnit)
        // The fork's label at the index bar carries the unit.
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        SelecMgr.currentIndexPosition = 0.5
        var labels = shownLabels(channelChart().interactor)
        verify(labels.length > 0, JSON.stringify(labels))
        for (var i = 0; i < labels.length; ++i)
            verify(/^(valueLabel|comparisonLabel) -?[0-9]+\.[0-9]{2} (%|mm)$/.test(labels[i]), labels[i])
    }

    // What run 2's figures read on the comparison tab's panels, on the stroke-length tab
    // (its selection histograms) and on the summary tab (synchronised with the selection).
    function run2Figures(group) {
        if (group === "panels") {
            var names = ["susp1CompressionAvg", "susp1CompressionMax", "susp1ReboundAvg", "susp1ReboundMax",
                         "susp2CompressionAvg", "susp2ReboundMax", "internalAccNegativeAvgX", "internalAccPositiveAvgZ",
                         "internalGyroNegativeAvgY"]
            return names.map(function (n) { return [n, model2[n]] })
        }
        if (group === "strokes") {
            var out = []
            var columns = ["CompressReboundStrokeLengthDist1_Selection", "CompressReboundStrokeLengthDist2_Selection",
                           "DeepStrokeDistribution1_Selection", "DeepStrokeDistribution2_Selection"]
            for (var c = 0; c < columns.length; ++c) {
                var key = DataFields[columns[c]]
                for (var r = 0; r < model2.getColumnLimit(key); ++r)
                    out.push(model2.data(model2.index(r, key), 0))
            }
            return out
        }
        var data = Jol.run.comparData.summary.summaryData
        var s = data.suspWheelSection
        return [data.totalRunTime, data.sensorAvgSpeed, data.sensorMaxSpeed, data.gpsAvgSpeed, data.gpsMaxSpeed,
                data.internalAccMaxTot, s[0].suspPercAvg, s[0].suspPercMax, s[1].suspMmAvg, s[1].wheelMmMax,
                s[1].suspCompressionAvg]
    }

    SignalSpy {
        id: summary2Spy
        target: Jol.run.comparData.summary
        signalName: "summaryDataChanged"
    }

    // Run 2's summary over the window as it stands, once its figures are in: the request made
    // here is the last, so the first figures announced after it are its own.
    function summary2Figures() {
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        summary2Spy.clear()
        Jol.run.comparData.summary.updateCalcs()
        summary2Spy.wait(30000)
    }

    // A window of the selection and the cycle it runs, to its end, with run 2's summary.
    function showWindow(from, to) {
        SelecMgr.selectionFromAxis = from
        SelecMgr.selectionToAxis = to
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        summary2Figures()
    }

    // Run 2 dragged along run 1: every figure of it shown for the selection is that of the
    // samples its rows show there, as run 2 unshifted gives them over the window moved by the
    // drag; on every tab that shows run 2's selection, and in the summary kept synchronised.
    function test_27_shiftedRunOnEveryTab_data() {
        return [{ tag: "comparison tab panels", group: "panels" },
                { tag: "stroke length tab", group: "strokes" },
                { tag: "summary tab", group: "summary" }]
    }
    function test_27_shiftedRunOnEveryTab(data) {
        openPair()
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        compare(model2.shiftValue, 0)
        if (!Jol.run.mainData.summary.syncSelec)
            content.summary.toggleSync()
        compare([Jol.run.mainData.summary.syncSelec, Jol.run.comparData.summary.syncSelec], [true, true])
        var from = 0.25, to = 0.6
        showWindow(from, to)
        var unshifted = run2Figures(data.group)

        // The drag of the alignment mode, 4 s later.
        UiLogic.compDragRunChecked = true
        dragShift(4)
        UiLogic.compDragRunChecked = false
        summary2Figures()
        verify(model2.shiftValue > 3000, String(model2.shiftValue))
        var shifted = run2Figures(data.group)
        verify(JSON.stringify(shifted) !== JSON.stringify(unshifted), data.group)

        // Run 2 unshifted over the window moved by the drag.
        var moved = model2.shiftValue / model2.getColumnLimit(DataFields.SuspensionTime)
        mouseClick(item(firstTab.channelControls, "compShiftReset"))
        compare(model2.shiftValue, 0)
        showWindow(Math.max(0, from - moved), Math.max(0, to - moved))
        compare(JSON.stringify(shifted), JSON.stringify(run2Figures(data.group)))
        showWindow(0, 1)
    }

    // The delta panel reads the delta chart at the index bar, after a drag as before it.
    function test_28_deltaBoxFollowsTheShift() {
        openPair()
        var box = item(firstTab.deltaControls, "compDeltaRun2")
        var chart = firstTab.deltaChart
        var atBar = function () {
            var area = chart.areaSeries
            return area.getValueAt(chart.chart.getIndexForXRatio(SelecMgr.currentIndexPositionAbsolute, area)).toFixed(3)
                   + " s"
        }
        SelecMgr.currentIndexPosition = 0.5
        compare(box.value, atBar())
        UiLogic.compDragRunChecked = true
        dragShift(3)
        UiLogic.compDragRunChecked = false
        // The bar stays where the drag left it.
        compare(box.value, atBar())
        var shifted = box.value
        mouseClick(item(firstTab.channelControls, "compShiftReset"))
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        verify(box.value !== shifted, shifted)
        compare(box.value, atBar())
    }

}
