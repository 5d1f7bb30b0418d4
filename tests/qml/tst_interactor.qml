import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "qrc:/SourceCode/QML/pInspection/Views/Interactors"

// The chart interactor over a real chart of a generated run, driven by real mouse, key and
// wheel events; the comparison, its drag time and the lap finder are small fakes here.
TestCase {
    id: testCase
    name: "Interactor"
    when: windowShown
    width: 900
    height: 700

    // The names the inspection page gives the documents under it.
    property QtObject jolMainRun: Jol.run.mainData
    property QtObject jolModel: Jol.run.mainData.model
    property var log: []

    QtObject {
        id: jolModel2
        function updateShiftValue(rows) {
            testCase.log.push("shift " + rows + (rows === Math.floor(rows) ? "" : " (not whole)"))
        }
    }
    QtObject {
        id: jolComparison
        function updateDeltaTime(useSpeedSensor) {
            testCase.log.push("deltaTime " + useSpeedSensor + " selection " + SelecMgr.selectionFrom
                              + ".." + SelecMgr.selectionTo)
        }
    }
    QtObject {
        id: jolComparRun
        property var header: ({ headerData: { samplingRate: "1000" } })
    }
    QtObject {
        id: compDragTime
        property double deltaTime: 0
    }
    Connections {
        target: JolSM
        function onStartSelection() { testCase.log.push("startSelection") }
    }
    QtObject {
        id: jolLapFinder
        property bool active: false
        property bool isOpenLap: false
        property var lapsModel: []
        property var splitsModel: []
        // Times of the split crossings (none without split lines): one, unless a test says.
        property var splitsAccumulated: [30]
        property int lapCalculations: 0
        property int splitCalculations: 0
        // The window the last build of the blocks read.
        property var lapWindow: []
        function calculateLaps() {
            ++lapCalculations
            lapWindow = [CppUiLogic.selectionFromAxis, CppUiLogic.selectionToAxis]
        }
        function calculateSplits() { ++splitCalculations }
    }

    SignalSpy { id: finishedSpy; target: Jol.run.mainData.controller; signalName: "allCalculationsFinished" }
    SignalSpy { id: previewSpy; target: UiLogic; signalName: "triggerSelecPreview" }
    SignalSpy { id: rightSpy; target: interactor; signalName: "rightButtonClicked" }
    SignalSpy { id: coordSpy; target: interactor; signalName: "relativeMouseCoord" }

    Item {
        id: stage
        parent: testCase.parent
        width: 900
        height: 700

        Rectangle {
            x: 40
            y: 40
            width: 700
            height: 300
            color: Palette.contentBackground
        }

        Flickable {
            id: page
            x: 40
            y: 40
            width: 700
            height: 300
            contentWidth: width
            contentHeight: 3000
            clip: true

            JolChart {
                id: chart
                x: 0
                y: 1000
                width: 700
                height: 300
                labelShift: 30
                showXLabel: false
                xMin: jolModel.timeFrom + SelecMgr.selectionFromAxis * (jolModel.timeTo - jolModel.timeFrom)
                xMax: jolModel.timeFrom + SelecMgr.selectionToAxis * (jolModel.timeTo - jolModel.timeFrom)
                xEdgeLeft: jolModel.timeFrom
                xEdgeRight: jolModel.timeTo

                JolAxis {
                    id: axis
                    axisPosition: JolAxis.AxisLeft
                    axisMin: 0
                    axisMax: 100
                    tickCount: 6
                    axisUnit: "%"
                    showLabel: false
                }
                JolChartItem {
                    id: travel1
                    model: jolModel
                    xColumn: DataFields.SuspensionTime
                    yColumn: DataFields.Suspension1
                    axis: axis
                    chartColor: Palette.susp1
                }
                // Reads the time column for the tests; never drawn.
                JolChartItem {
                    id: timeColumn
                    model: jolModel
                    xColumn: DataFields.SuspensionTime
                    yColumn: DataFields.SuspensionTime
                    axis: axis
                    visible: false
                }
                JolChartItem {
                    id: travel2
                    model: jolModel
                    xColumn: DataFields.SuspensionTime
                    yColumn: DataFields.Suspension2
                    axis: axis
                    chartColor: Palette.susp2
                }
            }

            JolInteractor {
                id: interactor
                x: chart.x + chart.plotArea.x
                y: chart.y + chart.plotArea.y
                width: chart.plotArea.width
                height: chart.plotArea.height
                chart: chart
                interactionType: JolInteractor.Type.XAxisOnly
                chartItems: [travel1, travel2]
                parentFlickable: page

                // What a BothAxis owner does: ask the chart for the point under the press.
                onRelativeMouseCoord: interactorData = chart.timeFromChart([travel1], relX, relY)
            }
        }

        // The view holding the lap bar, which a test takes off screen.
        Item {
            id: lapView
            width: 900
            height: 700

            SplitLapIndicator {
                id: lapBar
                x: 40
                y: 350
                width: 700
            }
        }
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        page.contentY = 1000
        UiLogic.currentView = JolViews.StackView
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("propagateSizeHints") < 0
        }), [])
    }

    function openRun() {
        if (Jol.run.mainData.isOpen)
            return
        var folder = TestSupport.makeFolder("interactor runs")
        var path = TestSupport.writeRun(folder, "Interactor.2021", "v3-mtb", 6000)
        verify(path !== "")
        finishedSpy.clear()
        Jol.openRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        verify(jolModel.timeTo > jolModel.timeFrom)
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function resetWindow() {
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        SelecMgr.currentIndexPosition = 0
        UiLogic.spacebarPressed = false
        interactor.doubleclicked = false
    }

    function init() {
        log = []
        previewSpy.clear()
        rightSpy.clear()
        coordSpy.clear()
        interactor.interactionType = JolInteractor.Type.XAxisOnly
        interactor.zoomEnabled = false
        interactor.secondChartItems = []
        axis.axisMin = 0
        axis.axisMax = 100
        travel1.distribution = JolChartItem.Uniform
        page.interactive = true
        page.visible = true
        page.contentY = 1000
        if (Jol.run.mainData.isOpen)
            resetWindow()
    }

    function paint() {
        chart.dirty = true
        chart.updateChart(true, true)
        waitForRendering(interactor)
    }

    function drag(x0, x1) {
        mousePress(interactor, x0, 40)
        mouseMove(interactor, (x0 + x1) / 2, 40)
        mouseMove(interactor, x1, 40)
        mouseRelease(interactor, x1, 40)
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function window() {
        return [SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis]
    }

    function test_0_noRunNoInput() {
        verify(!Jol.run.mainData.isOpen)
        compare(interactor.mouseArea.enabled, false)
        drag(100, 300)
        compare(window(), [0, 1])
        compare(SelecMgr.selecting, false)
        mousePress(interactor, 50, 40, Qt.RightButton)
        mouseRelease(interactor, 50, 40, Qt.RightButton)
        compare(rightSpy.count, 0)
        compare(UiLogic.relativeVal, -1)
    }

    function test_1_types() {
        compare(JolInteractor.Type.None, 0)
        compare(JolInteractor.Type.XAxisOnly, 1)
        compare(JolInteractor.Type.BothAxis, 2)
        compare(JolInteractor.Type.DragCompRun, 3)
        openRun()
        paint()
        verify(interactor.width > 400)
        verify(interactor.mouseArea.enabled)
    }

    // Horizontal distances below 10 px are clicks; from 10 px on they select, in either
    // direction, clamped at the plot's edges.
    function test_drags_data() {
        return [
            { tag: "9 px: a click", x0: 100, x1: 109, selects: false },
            { tag: "10 px: a drag", x0: 100, x1: 110, selects: true },
            { tag: "left to right", x0: 100, x1: 300, selects: true },
            { tag: "right to left", x0: 300, x1: 100, selects: true },
            { tag: "released past the right edge", x0: 300, x1: "right+30", selects: true },
            { tag: "released past the left edge", x0: 300, x1: -25, selects: true }
        ]
    }

    function test_drags(data) {
        var w = interactor.width
        var x1 = data.x1 === "right+30" ? w + 30 : data.x1
        drag(data.x0, x1)
        compare(SelecMgr.selecting, false)
        verify(page.interactive)
        if (!data.selects) {
            compare(window(), [0, 1])
            return
        }
        var a = data.x0 / w
        var b = Math.max(0, Math.min(1, x1 / w))
        fuzzyCompare(SelecMgr.selectionFromAxis, Math.min(a, b), 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, Math.max(a, b), 1e-12)
        // The index bar stops at the edge too, so the map's run position stays in the run.
        verify(SelecMgr.currentIndexPosition >= 0 && SelecMgr.currentIndexPosition <= 1)
        fuzzyCompare(SelecMgr.currentIndexPosition, b, 1e-12)
    }

    // A right double click asks twice for the menu; it neither resets the window nor eats
    // the release of the next drag.
    function test_rightDoubleClickIsNoReset() {
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        mouseDoubleClickSequence(interactor, 200, 40, Qt.RightButton)
        compare(rightSpy.count, 2)
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.2, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.6, 1e-12)
        compare(interactor.doubleclicked, false)
        drag(100, 300)
        verify(SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis < 0.4 - 1e-9)
    }

    // During a drag the page does not flick and the band spans press to pointer.
    function test_bandDuringDrag() {
        var w = interactor.width
        mousePress(interactor, 300, 40)
        verify(!page.interactive)
        mouseMove(interactor, 250, 40)
        mouseMove(interactor, 200, 40)
        var band = findChild(interactor, "selectionBand")
        verify(band.visible)
        compare(band.color, Palette.interSelection)
        fuzzyCompare(band.x, 200, 1e-9)
        fuzzyCompare(band.width, 100, 1e-9)
        mouseRelease(interactor, 200, 40)
        verify(!band.visible)
        verify(page.interactive)
    }

    // Space held: the drag opens the preview, in drag order, as ratios of the whole run.
    function test_spaceDragIsAPreview() {
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        var w = interactor.width
        mouseMove(interactor, 350, 50)
        mouseMove(interactor, 360, 50)
        tryVerify(function () { return interactor.mouseArea.activeFocus })
        keyPress(Qt.Key_Space)
        verify(UiLogic.spacebarPressed)
        mousePress(interactor, 400, 40)
        mouseMove(interactor, 300, 40)
        mouseMove(interactor, 200, 40)
        compare(findChild(interactor, "selectionBand").color, Palette.interPreviewSelection)
        mouseRelease(interactor, 200, 40)
        compare(previewSpy.count, 1)
        var start = 400 / w * 0.4 + 0.2
        var end = 200 / w * 0.4 + 0.2
        fuzzyCompare(previewSpy.signalArguments[0][0], start, 1e-12)
        fuzzyCompare(previewSpy.signalArguments[0][1], end, 1e-12)
        verify(previewSpy.signalArguments[0][0] > previewSpy.signalArguments[0][1])
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.2, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.6, 1e-12)
        compare(UiLogic.spacebarPressed, false)
        keyRelease(Qt.Key_Space)
        compare(UiLogic.spacebarPressed, false)
    }

    function test_spaceOnlyInTheStackAndSuspensionViews_data() {
        return [
            { tag: "stack view", view: JolViews.StackView, takes: true },
            { tag: "suspension view", view: JolViews.SuspensionView, takes: true },
            { tag: "summary view", view: JolViews.SummaryView, takes: false }
        ]
    }

    function test_spaceOnlyInTheStackAndSuspensionViews(data) {
        interactor.mouseArea.focus = false
        stage.forceActiveFocus()
        UiLogic.currentView = data.view
        mouseMove(stage, 10, 10)
        mouseMove(interactor, 100, 50)
        mouseMove(interactor, 110, 50)
        keyPress(Qt.Key_Space)
        compare(UiLogic.spacebarPressed, data.takes)
        keyRelease(Qt.Key_Space)
        compare(UiLogic.spacebarPressed, false)
        UiLogic.currentView = JolViews.StackView
    }

    // The second click's release, even after a move, does not select.
    function test_doubleClickGivesTheWholeRun() {
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        mouseDoubleClickSequence(interactor, 200, 40)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(window(), [0, 1])
        compare(interactor.doubleclicked, false)
        // A hand-made sequence whose last release lies 100 px away.
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        mousePress(interactor, 200, 40)
        mouseRelease(interactor, 200, 40)
        mousePress(interactor, 200, 40)
        mouseDoubleClick(interactor, 200, 40)
        verify(interactor.doubleclicked)
        mouseMove(interactor, 300, 40)
        mouseRelease(interactor, 300, 40)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(window(), [0, 1])
        compare(interactor.doubleclicked, false)
    }

    function test_rightPressWritesTheRatioFirst() {
        var seen = []
        var handler = function (mx, my) { seen.push([UiLogic.relativeVal, mx, my]) }
        interactor.rightButtonClicked.connect(handler)
        var w = interactor.width
        mousePress(interactor, 175, 60, Qt.RightButton)
        mouseRelease(interactor, 175, 60, Qt.RightButton)
        interactor.rightButtonClicked.disconnect(handler)
        compare(seen.length, 1)
        fuzzyCompare(seen[0][0], 175 / w, 1e-12)
        compare(seen[0][1], 175)
        compare(seen[0][2], 60)
        compare(SelecMgr.selecting, false)
        compare(window(), [0, 1])
        verify(page.interactive)
    }

    function test_hoverMovesTheIndexBar() {
        var w = interactor.width
        mouseMove(interactor, 120, 50)
        mouseMove(interactor, 125, 50)
        fuzzyCompare(SelecMgr.currentIndexPosition, 125 / w, 1e-12)
        var bar = findChild(interactor, "indexBar")
        fuzzyCompare(bar.x, 125, 1e-9)
        compare(bar.width, UiSettings.lowerDensityScreen ? 1 : 2)
        compare(bar.color, Palette.interIndicator)
    }

    function test_bothAxisClick() {
        interactor.interactionType = JolInteractor.Type.BothAxis
        var w = interactor.width
        var h = interactor.height
        // A pixel on the drawn line of the first series.
        var row = 2000
        var px = Math.round((timeColumn.getValueAt(row) - chart.xMin) / (chart.xMax - chart.xMin) * w)
        var py = Math.round((1 - travel1.getValueAt(row) / 100) * h)
        SelecMgr.currentIndexPosition = 0.9
        mousePress(interactor, px, py)
        mouseRelease(interactor, px, py)
        compare(coordSpy.count, 1)
        fuzzyCompare(coordSpy.signalArguments[0][0], px / w, 1e-12)
        fuzzyCompare(coordSpy.signalArguments[0][1], py / h, 1e-12)
        verify(interactor.interactorData.time >= 0)
        verify(Math.abs(interactor.interactorData.time - timeColumn.getValueAt(row)) < 0.05)
        verify(interactor.interactorVisible)
        fuzzyCompare(SelecMgr.currentIndexPosition, interactor.interactorData.timeIdx, 1e-12)
        var label = findChild(interactor, "timeLabel")
        verify(label.visible)
        compare(findChild(interactor, "timeBox").children[0].text,
                interactor.interactorData.time.toFixed(3) + " s")
        // No drag, no window, no index bar in this mode.
        compare(window(), [0, 1])
        verify(!findChild(interactor, "indexBar").visible)
        // A right press hides the label; so does a size change.
        mousePress(interactor, px, py, Qt.RightButton)
        mouseRelease(interactor, px, py, Qt.RightButton)
        verify(!label.visible)
        mousePress(interactor, px, py)
        mouseRelease(interactor, px, py)
        verify(label.visible)
        // A press away from every point hides it and leaves the index bar.
        var position = SelecMgr.currentIndexPosition
        mousePress(interactor, px, py > h / 2 ? 2 : h - 2)
        mouseRelease(interactor, px, py > h / 2 ? 2 : h - 2)
        compare(interactor.interactorData.time, -1)
        verify(!label.visible)
        compare(SelecMgr.currentIndexPosition, position)
        mousePress(interactor, px, py)
        mouseRelease(interactor, px, py)
        verify(label.visible)
        interactor.width -= 1
        verify(!label.visible)
        interactor.width = Qt.binding(function () { return chart.plotArea.width })
    }

    function test_wheel_data() {
        return [
            { tag: "up, no zoom", delta: 120, zoom: false },
            { tag: "down, no zoom", delta: -120, zoom: false },
            { tag: "up, zoom", delta: 120, zoom: true },
            { tag: "down, zoom", delta: -120, zoom: true }
        ]
    }

    function test_wheel(data) {
        interactor.zoomEnabled = data.zoom
        var level = chart.zoomLevel
        var before = page.contentY
        mouseWheel(interactor, 100, 50, 0, data.delta)
        if (data.delta > 0)
            tryVerify(function () { return page.contentY < before })
        else
            tryVerify(function () { return page.contentY > before })
        page.cancelFlick()
        if (data.zoom)
            verify(chart.zoomLevel !== level)
        else
            compare(chart.zoomLevel, level)
        chart.zoomLevel = 1
    }

    function labels(name) {
        var found = []
        for (var i = 0; i < interactor.children.length; ++i) {
            if (interactor.children[i].objectName === name)
                found.push(interactor.children[i])
        }
        return found
    }

    function test_valueLabelsFollowTheBar() {
        var w = interactor.width
        mouseMove(interactor, 200, 50)
        mouseMove(interactor, 210, 50)
        var shown = labels("valueLabel")
        compare(shown.length, 2)
        var items = [travel1, travel2]
        for (var i = 0; i < 2; ++i) {
            var v = items[i].getValueForIndex(SelecMgr.currentIndexPosition)
            compare(shown[i].text, v.toFixed(2) + " %")
            var box = shown[i].box
            fuzzyCompare(box.x, 210 + interactor.barWidth, 1e-9)
            var y = (1 - v / 100) * interactor.height
            fuzzyCompare(box.y, Math.max(0, Math.min(y, interactor.height - box.height)), 1e-9)
            fuzzyCompare(shown[i].dot.y, y - 2, 1e-9)
        }
        travel2.visible = false
        verify(!labels("valueLabel")[1].visible)
        // A hidden label reads nothing while the bar moves on, and the bar's value as it shows.
        mouseMove(interactor, 330, 50)
        travel2.visible = true
        var label = labels("valueLabel")[1]
        var now = travel2.getValueForIndex(SelecMgr.currentIndexPosition)
        compare(label.text, now.toFixed(2) + " %")
        fuzzyCompare(label.dot.y, (1 - now / 100) * interactor.height - 2, 1e-9)
    }

    function test_valueLabelSidesAndRange_data() {
        return [
            { tag: "value above the axis", min: -10, max: "v-5", clamp: "top" },
            { tag: "value below the axis", min: "v+5", max: "v+50", clamp: "bottom" },
            { tag: "axis without span", min: "v+3", max: "v+3", clamp: "bottom" }
        ]
    }

    function test_valueLabelSidesAndRange(data) {
        var w = interactor.width
        mouseMove(interactor, w - 12, 50)
        mouseMove(interactor, w - 10, 50)
        var label = labels("valueLabel")[0]
        var v = travel1.getValueForIndex(SelecMgr.currentIndexPosition)
        axis.axisMin = data.min === "v+5" ? v + 5 : data.min === "v+3" ? v + 3 : data.min
        axis.axisMax = data.max === "v-5" ? v - 5 : data.max === "v+50" ? v + 50 : v + 3
        var box = label.box
        var h = interactor.height
        verify(!isNaN(box.y) && !isNaN(label.dot.y))
        if (data.clamp === "top") {
            compare(box.y, 0)
            verify(label.dot.y < 0)
        } else {
            // Labels clamped to the bottom are stacked clear of each other, the last one on
            // the plot's lower edge.
            var lowest = 0
            var shown = labels("valueLabel")
            for (var i = 0; i < shown.length; ++i) {
                if (shown[i].visible)
                    lowest = Math.max(lowest, shown[i].box.y + shown[i].box.height)
            }
            compare(lowest, h)
            verify(box.y + box.height <= h)
            verify(label.dot.y >= h - 2)
        }
        // Near the right edge the label sits left of the bar.
        verify(label.onLeft)
        fuzzyCompare(box.x + box.width, interactor.barX, 1e-9)
    }

    function test_scatteredSeriesReadByTime() {
        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.75
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        travel1.distribution = JolChartItem.Scattered
        mouseMove(interactor, 150, 50)
        mouseMove(interactor, 160, 50)
        var absolute = 0.25 + SelecMgr.currentIndexPosition * 0.5
        var row = chart.getIndexForXRatio(absolute, travel1)
        // The row lies under the bar: its time is the bar's time within one sample.
        var time = jolModel.timeFrom + absolute * (jolModel.timeTo - jolModel.timeFrom)
        var step = (jolModel.timeTo - jolModel.timeFrom) / 6000
        verify(Math.abs(timeColumn.getValueAt(row) - time) <= step)
        compare(labels("valueLabel")[0].text, travel1.getValueAt(row).toFixed(2) + " %")
    }

    // The labels read the window once a selection cycle has moved both of its edges, and are
    // stacked once then: each label must still show the value under the bar in the shown
    // window, stacked as a fresh stacking of the shown labels places it.
    function test_valueLabelsFollowTheWindow_data() {
        return [
            { tag: "selection cycle", from: 0.2, to: 0.7, how: "cycle" },
            { tag: "selection cycle, narrower", from: 0.45, to: 0.55, how: "cycle" },
            { tag: "left edge written alone", from: 0.3, to: 1, how: "from" },
            { tag: "right edge written alone", from: 0, to: 0.4, how: "to" },
            { tag: "both edges written", from: 0.1, to: 0.35, how: "both" },
            { tag: "selection cycle while hidden", from: 0.6, to: 0.9, how: "hidden" },
            { tag: "selection cycle, then a repaint", from: 0.15, to: 0.5, how: "paint" }
        ]
    }

    function test_valueLabelsFollowTheWindow(data) {
        openRun()
        resetWindow()
        interactor.secondChartItems = [travel2]
        travel1.distribution = JolChartItem.Scattered
        // Close values: the labels stack.
        axis.axisMin = -1000
        axis.axisMax = 1000
        mouseMove(interactor, 250, 50)
        mouseMove(interactor, 260, 50)
        var position = SelecMgr.currentIndexPosition
        verify(position > 0)
        if (data.how === "hidden")
            page.visible = false
        if (data.how === "cycle" || data.how === "hidden" || data.how === "paint") {
            SelecMgr.selectionFrom = data.from
            SelecMgr.selectionTo = data.to
            SelecMgr.updateModelsRanges()
            tryCompare(SelecMgr, "_figuresPending", false)
        } else {
            if (data.how !== "to")
                SelecMgr.selectionFromAxis = data.from
            if (data.how !== "from")
                SelecMgr.selectionToAxis = data.to
        }
        if (data.how === "hidden")
            page.visible = true
        if (data.how === "paint")
            paint()
        fuzzyCompare(SelecMgr.selectionFromAxis, data.from, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, data.to, 1e-12)
        compare(SelecMgr.currentIndexPosition, position)
        var value = labels("valueLabel")[0]
        var comparison = labels("comparisonLabel")[0]
        verify(value.visible && comparison.visible)
        var row = chart.getIndexForXRatio(data.from + position * (data.to - data.from), travel1)
        compare(value.text, travel1.getValueAt(row).toFixed(2) + " %")
        compare(comparison.text, travel2.getValueForIndex(position).toFixed(2) + " %")
        // Placed as a fresh stacking of the labels as they stand places them.
        var names = ["valueLabels", "comparisonLabels"]
        var placements = [interactor.valuePlacement, interactor.comparisonPlacement]
        for (var k = 0; k < 2; ++k) {
            var repeater = findChild(interactor, names[k])
            var fresh = interactor.stackLabels(repeater, repeater.count)
            compare(placements[k], fresh)
            for (var i = 0; i < repeater.count; ++i)
                compare(repeater.itemAt(i).box.y, fresh[i])
        }
        // The two value labels, of close values, stand clear of each other.
        var second = labels("valueLabel")[1]
        verify(Math.abs(value.box.y - second.box.y) >= Math.min(value.box.height, second.box.height))
    }

    function test_comparisonLabelsBesideTheValueLabels() {
        interactor.secondChartItems = [travel2]
        var w = interactor.width
        mouseMove(interactor, 100, 50)
        mouseMove(interactor, 110, 50)
        var comp = labels("comparisonLabel")
        compare(comp.length, 1)
        verify(comp[0].visible)
        var box = comp[0].box
        fuzzyCompare(box.x, 110 + interactor.barWidth + box.width, 1e-9)
        var link = findChild(comp[0], "valueLink")
        verify(link.visible)
        compare(link.width, box.width + 5)
        fuzzyCompare(link.x, 110 + interactor.barWidth, 1e-9)
        compare(comp[0].text, travel2.getValueForIndex(SelecMgr.currentIndexPosition).toFixed(2) + " %")
        // At the right edge the slot moves left of the bar with the label in its far half.
        mouseMove(interactor, w - 10, 50)
        verify(comp[0].onLeft)
        fuzzyCompare(box.x, interactor.barX - 2 * box.width, 1e-9)
        // Only XAxisOnly shows labels.
        interactor.interactionType = JolInteractor.Type.DragCompRun
        compare(labels("comparisonLabel").length + labels("valueLabel").length, 0)
    }

    // The rows of the shift are the dragged time at the comparison run's own sampling rate.
    function test_dragCompRun_data() {
        return [
            { tag: "1000 Hz", rate: "1000", deltaTime: 0.25, rows: 250, speedSensor: false },
            { tag: "500 Hz", rate: "500", deltaTime: 0.25, rows: 125, speedSensor: true },
            { tag: "500 Hz leftward", rate: "500", deltaTime: -1.5, rows: -750, speedSensor: false },
            { tag: "unreadable rate", rate: "fast", deltaTime: 0.0126, rows: 13, speedSensor: false }
        ]
    }

    function test_dragCompRun(data) {
        interactor.interactionType = JolInteractor.Type.DragCompRun
        jolComparRun.header = { headerData: { samplingRate: data.rate } }
        UiLogic.compUseSpeedSensor = data.speedSensor
        compDragTime.deltaTime = data.deltaTime
        SelecMgr.selectionFrom = 0.3
        SelecMgr.selectionTo = 0.7
        compare(findChild(interactor, "indexBar").color, Palette.compDragTime)
        mousePress(interactor, 100, 40)
        mouseMove(interactor, 200, 40)
        compare(findChild(interactor, "selectionBand").color, Palette.compSelection)
        log = []
        mouseRelease(interactor, 200, 40)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(log, ["shift " + data.rows, "deltaTime " + data.speedSensor + " selection 0.3..0.7",
                      "startSelection"])
        // The window of the views stays.
        compare(window(), [0, 1])
        UiLogic.compUseSpeedSensor = false
    }

    // A lap band: its own time is half the time since the first crossing.
    function lap(number, start, width, time, from, to) {
        return { lapNumber: number, startXRatio: start, widthRatio: width, splitTime: time, lapTime: time / 2,
                 splitColor: "#3366cc", rangeStart: from, rangeEnd: to }
    }

    function lapBlocks(name) {
        var row = findChild(lapBar, name === "lapBlock" ? "lapsRow" : "splitsRow")
        var found = []
        for (var i = 0; i < row.children.length; ++i) {
            if (row.children[i].objectName === name)
                found.push(row.children[i])
        }
        return found
    }

    function test_lapBarShownWithLapsOrSplits_data() {
        return [
            { tag: "inactive", active: false, laps: 2, splits: 3, shown: false },
            { tag: "active, nothing found", active: true, laps: 0, splits: 0, shown: false },
            { tag: "active, splits only", active: true, laps: 0, splits: 2, shown: true },
            { tag: "active, laps and splits", active: true, laps: 2, splits: 3, shown: true }
        ]
    }

    function test_lapBarShownWithLapsOrSplits(data) {
        var laps = [], splits = []
        for (var i = 0; i < data.laps; ++i)
            laps.push(lap(i + 1, i * 0.3, 0.3, 60 + i, 0.1 * i, 0.1 * i + 0.1))
        for (var j = 0; j < data.splits; ++j)
            splits.push(lap(0, j * 0.2, 0.2, 20 + j, 0.05 * j, 0.05 * j + 0.05))
        jolLapFinder.lapsModel = laps
        jolLapFinder.splitsModel = splits
        jolLapFinder.active = data.active
        compare(lapBar.visible, data.shown)
        jolLapFinder.active = false
    }

    // An open lap shows only the splits bar, one unit high; closed laps with split lines show
    // both bars in one and a half units; closed laps without split lines, whose split bands are
    // the laps themselves (as many, timed from the first crossing), show only the laps bar,
    // each lap with its own time as the lap table shows it.
    function test_lapBarLayout_data() {
        return [
            { tag: "closed laps", open: false, laps: 2, splits: 4, crossings: [10, 20], height: 1.5, lapsShown: true,
              splitsShown: true, splitFont: 11, lapFont: 11 },
            { tag: "open lap flag", open: true, laps: 2, splits: 4, crossings: [10, 20], height: 1, lapsShown: false,
              splitsShown: true, splitFont: 14 },
            { tag: "closed laps without split lines", open: false, laps: 2, splits: 2, crossings: [], height: 1,
              lapsShown: true, splitsShown: false, lapFont: 14 }
        ]
    }

    function test_lapBarLayout(data) {
        var laps = [], splits = []
        for (var i = 0; i < data.laps; ++i)
            laps.push(lap(i + 1, i * 0.5, 0.5, 65.25, 0, 0.5))
        for (var j = 0; j < data.splits; ++j)
            splits.push(lap(0, j / data.splits, 1 / data.splits, 65.25, 0, 0.25))
        jolLapFinder.lapsModel = laps
        jolLapFinder.splitsModel = splits
        jolLapFinder.splitsAccumulated = data.crossings
        jolLapFinder.isOpenLap = data.open
        jolLapFinder.active = true
        var area = lapBar.indicatorArea
        compare(area.height, data.height * UiSettings.unitHeight)
        compare(area.color, Palette.background)
        verify(area.clip)
        compare(findChild(lapBar, "lapsRow").visible, data.lapsShown)
        compare(findChild(lapBar, "splitsRow").visible, data.splitsShown)
        var splitBlocks = lapBlocks("splitBlock")
        compare(splitBlocks.length, data.splitsShown ? data.splits : 0)
        if (data.splitsShown) {
            // In the lap table's format, open or closed.
            compare(splitBlocks[0].text, CppUiLogic.formattedTimeFromSecs(65.25))
            compare(splitBlocks[0].text, "00:01:05.250")
            compare(splitBlocks[0].fontSize, data.splitFont)
        }
        if (data.lapsShown) {
            var lapBlocksShown = lapBlocks("lapBlock")
            compare(lapBlocksShown.length, data.laps)
            // The lap's own time (not the time since the first crossing), as the lap table shows it.
            compare(lapBlocksShown[1].text, "Lap 2: " + CppUiLogic.formattedTimeFromSecs(65.25 / 2))
            compare(lapBlocksShown[1].text, "Lap 2: 00:00:32.625")
            compare(lapBlocksShown[1].fontSize, data.lapFont)
            compare(lapBlocksShown[1].height, findChild(lapBar, "lapsRow").height)
        } else {
            compare(lapBlocks("lapBlock").length, 0)
        }
        jolLapFinder.active = false
        jolLapFinder.isOpenLap = false
        jolLapFinder.splitsAccumulated = [30]
    }

    // Three closed laps of 1:16.6 without split lines: the strip read the cumulative
    // "00:01:16:600 | 00:02:33:300 | 00:03:49:950"; it reads each lap's own time.
    function test_closedLapsWithoutSplitsShowEachLapsTime() {
        var laps = [], splits = []
        for (var i = 0; i < 3; ++i) {
            var band = { lapNumber: i + 1, startXRatio: i / 3, widthRatio: 1 / 3, splitTime: 76.6 * (i + 1),
                         lapTime: 76.6, splitColor: "#3366cc", rangeStart: i / 3, rangeEnd: (i + 1) / 3 }
            laps.push(band)
            var split = Object.assign({}, band)
            delete split.lapNumber
            delete split.lapTime
            splits.push(split)
        }
        jolLapFinder.lapsModel = laps
        jolLapFinder.splitsModel = splits
        jolLapFinder.splitsAccumulated = []
        jolLapFinder.isOpenLap = false
        jolLapFinder.active = true
        compare(lapBlocks("lapBlock").map(function (b) { return b.text }),
                ["Lap 1: 00:01:16.600", "Lap 2: 00:01:16.600", "Lap 3: 00:01:16.600"])
        compare(lapBlocks("splitBlock").length, 0)
        verify(TestSupport.rendered(lapBar))
        verify(TestSupport.grabWindow(lapBar.Window.window, TestSupport.artifactDir + "/lap-strip-closed-laps.png"))
        jolLapFinder.active = false
        jolLapFinder.splitsAccumulated = [30]
    }

    function test_lapBlocksPlacedAndCut() {
        jolLapFinder.lapsModel = []
        jolLapFinder.splitsModel = [lap(0, 0.25, 0.5, 10, 0.1, 0.2), lap(0, 0.75, 0.5, 10, 0.2, 0.3)]
        jolLapFinder.active = true
        var blocks = lapBlocks("splitBlock")
        compare(blocks[0].x, 175)
        compare(blocks[0].width, 349)
        // Cut at the right edge.
        compare(blocks[1].x, 525)
        compare(blocks[1].width, 174)
        compare(String(blocks[0].color), "#3366cc")
        mouseMove(blocks[0], 50, 5)
        tryCompare(blocks[0], "opacity", 0.8)
        mouseMove(lapBar, 5, -30)
        tryCompare(blocks[0], "opacity", 1)
        jolLapFinder.active = false
    }

    // A click makes the lap the window; every selection rebuilds the blocks.
    function test_lapClickSetsTheWindow() {
        SelecMgr.selectionFrom = 0.5
        SelecMgr.selectionTo = 0.9
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        jolLapFinder.lapsModel = [lap(1, 0, 0.5, 61, 0.2, 0.4), lap(2, 0.5, 0.5, 62, 0.4, 0.65)]
        jolLapFinder.splitsModel = [lap(0, 0, 0.25, 20, 0.2, 0.3), lap(0, 0.25, 0.25, 21, 0.3, 0.4),
                                    lap(0, 0.5, 0.5, 40, 0.4, 0.65)]
        jolLapFinder.active = true
        jolLapFinder.lapCalculations = 0
        jolLapFinder.splitCalculations = 0
        var blocks = lapBlocks("lapBlock")
        mouseClick(blocks[1])
        tryCompare(SelecMgr, "_figuresPending", false)
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.4, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.65, 1e-12)
        compare(jolLapFinder.lapCalculations, 1)
        compare(jolLapFinder.splitCalculations, 1)
        mouseClick(lapBlocks("splitBlock")[1])
        tryCompare(SelecMgr, "_figuresPending", false)
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.3, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.4, 1e-12)
        compare(jolLapFinder.lapCalculations, 2)
        // A drag over the chart is a selection too.
        drag(100, 300)
        compare(jolLapFinder.lapCalculations, 3)
        compare(jolLapFinder.splitCalculations, 3)
        jolLapFinder.active = false
    }

    // Off screen the bar builds no blocks; shown again, it builds them for the window of then.
    function test_lapBlocksWaitForTheirView() {
        jolLapFinder.active = true
        jolLapFinder.lapCalculations = 0
        jolLapFinder.splitCalculations = 0
        lapView.visible = false
        SelecMgr.selectionFromAxis = 0
        SelecMgr.selectionToAxis = 1
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(jolLapFinder.lapCalculations, 0)
        compare(jolLapFinder.splitCalculations, 0)
        lapView.visible = true
        compare(jolLapFinder.lapCalculations, 1)
        compare(jolLapFinder.splitCalculations, 1)
        fuzzyCompare(jolLapFinder.lapWindow[0], 0.2, 1e-12)
        fuzzyCompare(jolLapFinder.lapWindow[1], 0.6, 1e-12)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(jolLapFinder.lapCalculations, 2)
        compare(jolLapFinder.splitCalculations, 2)
        compare(jolLapFinder.lapWindow, [0, 1])
        jolLapFinder.active = false
    }

    // A picture of the overlay with its band, bar and labels, kept with the test results.
    function test_z_grab() {
        SelecMgr.selectionFrom = 0.1
        SelecMgr.selectionTo = 0.9
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        travel1.updateAgregate()
        travel2.updateAgregate()
        axis.axisMin = 0
        axis.axisMax = Math.ceil(Math.max(travel1.maxValue, travel2.maxValue) * 1.1)
        paint()
        interactor.secondChartItems = [travel2]
        jolLapFinder.lapsModel = [lap(1, 0, 0.45, 61.5, 0.1, 0.5), lap(2, 0.45, 0.55, 62.25, 0.5, 0.9)]
        jolLapFinder.splitsModel = [lap(0, 0, 0.2, 20.5, 0.1, 0.3), lap(0, 0.2, 0.25, 41, 0.3, 0.5),
                                    lap(0, 0.45, 0.55, 62.25, 0.5, 0.9)]
        jolLapFinder.active = true
        mousePress(interactor, 150, 40)
        mouseMove(interactor, 250, 40)
        mouseMove(interactor, 330, 40)
        waitForRendering(interactor)
        var path = TestSupport.artifactDir + "/interactor.png"
        verify(TestSupport.grabWindow(interactor.Window.window, path))
        verify(TestSupport.colourCount(path) > 20)
        mouseRelease(interactor, 330, 40)
        jolLapFinder.active = false
    }
}
