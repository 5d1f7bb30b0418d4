import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Basics"

// The interactive layer laid exactly over a chart's plot area. It owns no data: the window
// and the index bar live in SelecMgr, the values in the chart's series. Pointer motion only
// moves the bar and reads one row per label; the chart itself is never laid out again here.
//
// XAxisOnly: index bar, value labels, drag to a new window (Space held: a preview instead),
// double click for the whole run, right click for the chart's menu.
// BothAxis: a click asks the owner for the time under the pointer and shows it.
// DragCompRun: a drag shifts the comparison run by the dragged time.
// None: draws nothing; only the wheel and the Space key act.
Item {
    id: interactor

    enum Type {
        None = 0,
        XAxisOnly = 1,
        BothAxis = 2,
        DragCompRun = 3
    }

    property int interactionType: JolInteractor.Type.None
    property Flickable parentFlickable: null
    property JolChart chart: null
    property var chartItems: []
    property var secondChartItems: []
    property bool zoomEnabled: false
    property var interactorData
    property bool interactorVisible: false
    property color indicatorColor: interactionType === JolInteractor.Type.DragCompRun ? Palette.compDragTime
                                                                                        : Palette.interIndicator
    property bool doubleclicked: false
    property double previousMousePos: 0
    property double selectFromTmp: 0
    property double selectToTmp: 1
    property bool horizontalShift: false
    // False while the owner's run is not open: its value labels then read "-".
    property bool hasFigures: true

    readonly property bool selectsX: interactionType === JolInteractor.Type.XAxisOnly
                                     || interactionType === JolInteractor.Type.DragCompRun
    readonly property bool showsLabels: interactionType === JolInteractor.Type.XAxisOnly
    readonly property real barWidth: UiSettings.lowerDensityScreen ? 1 : 2
    readonly property real barX: SelecMgr.currentIndexPosition * width
    // Moves at every repaint of the chart: the labels read their values anew.
    property int paintRevision: 0
    // The shown range the labels read, taken in one step once a selection cycle has moved both
    // of its edges: read at each edge, every label would read, relay its text and be stacked
    // again twice, once over a range that is never shown.
    // Written, never bound: a binding would follow each edge.
    property var labelRange: [0, 1]
    // While every label reads its value anew, the stacks are held as they were and laid once
    // at the end: stacked at each label's change, n labels would be stacked n times.
    property bool _readingValues: false
    property var _heldValuePlacement: []
    property var _heldComparisonPlacement: []
    // The tops of the value labels of each repeater, by index: labels of close values are
    // stacked in value order instead of being drawn over each other, and kept in the plot.
    readonly property var valuePlacement: _readingValues ? _heldValuePlacement
                                                         : stackLabels(valueLabels, valueLabels.count)
    readonly property var comparisonPlacement: _readingValues ? _heldComparisonPlacement
                                                              : stackLabels(comparisonLabels, comparisonLabels.count)

    onValuePlacementChanged: {
        if (!_readingValues)
            _heldValuePlacement = valuePlacement
    }
    onComparisonPlacementChanged: {
        if (!_readingValues)
            _heldComparisonPlacement = comparisonPlacement
    }

    // Every label reads its value anew in `read`, stacked once after. Hidden, the labels read
    // nothing and are not stacked: nothing to hold.
    function readLabels(read) {
        if (!_labelsShown) {
            read()
            return
        }
        _readingValues = true
        read()
        _readingValues = false
    }
    function takeShownRange() {
        if (SelecMgr.applyingWindow)
            return
        var from = SelecMgr.selectionFromAxis
        var to = SelecMgr.selectionToAxis
        if (labelRange[0] === from && labelRange[1] === to)
            return
        readLabels(function () { labelRange = [from, to] })
    }

    function stackLabels(repeater, count) {
        var labels = []
        for (var i = 0; i < count; ++i) {
            var label = repeater.itemAt(i)
            if (label && label.visible)
                labels.push({ index: i, y: Math.max(0, Math.min(label.rawY, label.plotHeight - label.box.height)),
                              h: label.box.height })
        }
        labels.sort(function (a, b) { return a.y - b.y || a.index - b.index })
        for (var k = 1; k < labels.length; ++k)
            labels[k].y = Math.max(labels[k].y, labels[k - 1].y + labels[k - 1].h)
        // A stack pushed past the bottom moves up as far as the top allows.
        for (k = labels.length - 1; k >= 0; --k) {
            var limit = k === labels.length - 1 ? interactor.height : labels[k + 1].y
            labels[k].y = Math.max(0, Math.min(labels[k].y, limit - labels[k].h))
        }
        var placed = []
        for (k = 0; k < labels.length; ++k)
            placed[labels[k].index] = labels[k].y
        return placed
    }
    // Where the clicked point's time label is anchored (BothAxis).
    property point anchorPoint: Qt.point(0, 0)
    property alias mouseArea: mouseArea

    signal relativeMouseCoord(real relX, real relY)
    signal rightButtonClicked(int mouseX, int mouseY)

    function clamp01(v) {
        return Math.max(0, Math.min(1, v))
    }

    // The comparison run's sampling rate as the spectra read it: the header's text as a
    // positive number, 1000 when it is none.
    function comparisonSamplingRate() {
        var run = typeof jolComparRun !== "undefined" ? jolComparRun : null
        var text = run && run.header && run.header.headerData
                ? String(run.header.headerData.samplingRate).trim() : ""
        var rate = text === "" ? NaN : Number(text)
        return isFinite(rate) && rate > 0 ? rate : 1000
    }

    // The end of a comparison drag: the dragged time becomes a row shift of the comparison
    // run, the window stays, and the comparison recomputes its delta time.
    function shiftComparisonRun() {
        var rows = Math.round(compDragTime.deltaTime * comparisonSamplingRate())
        jolModel2.updateShiftValue(rows)
        SelecMgr.selectionFrom = selectFromTmp
        SelecMgr.selectionTo = selectToTmp
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        SelecMgr.updateComparisonRun()
    }

    function press(mouse) {
        previousMousePos = mouse.x
        if (selectsX) {
            if (mouse.button === Qt.RightButton) {
                UiLogic.relativeVal = mouse.x / width
                rightButtonClicked(mouse.x, mouse.y)
                return
            }
            if (parentFlickable)
                parentFlickable.interactive = false
            selectFromTmp = SelecMgr.selectionFrom
            selectToTmp = SelecMgr.selectionTo
            SelecMgr.selectionFrom = mouse.x / width
            SelecMgr.selecting = true
        } else if (interactionType === JolInteractor.Type.BothAxis) {
            if (mouse.button === Qt.RightButton) {
                interactorVisible = false
                return
            }
            anchorPoint = Qt.point(mouse.x, mouse.y)
            relativeMouseCoord(mouse.x / width, mouse.y / height)
        }
    }

    function release(mouse) {
        if (!selectsX)
            return
        if (mouse.button !== Qt.LeftButton)
            return
        if (parentFlickable)
            parentFlickable.interactive = true
        SelecMgr.selecting = false
        if (doubleclicked) {
            doubleclicked = false
            return
        }
        // Shorter than 10 px: a click, not a drag.
        if (Math.abs(mouse.x - previousMousePos) < 10)
            return
        SelecMgr.selectionTo = clamp01(mouse.x / width)
        if (UiLogic.spacebarPressed) {
            var from = SelecMgr.selectionFromAxis
            var span = SelecMgr.selectionToAxis - from
            UiLogic.triggerSelecPreview(SelecMgr.selectionFrom * span + from, SelecMgr.selectionTo * span + from)
            UiLogic.spacebarPressed = false
        } else if (interactionType === JolInteractor.Type.XAxisOnly) {
            SelecMgr.updateModelsRanges()
        } else {
            shiftComparisonRun()
        }
    }

    function wheelTurned(wheel) {
        if (parentFlickable)
            parentFlickable.flick(0, (wheel.angleDelta.y > 0 ? 0.5 : -0.5) * UiSettings.screenHeight)
        if (zoomEnabled) {
            interactorVisible = false
            if (chart)
                chart.zoom(wheel.angleDelta.y)
        }
        // With nothing to scroll or zoom, the page under the chart takes the wheel.
        wheel.accepted = parentFlickable !== null || zoomEnabled
    }

    visible: true
    clip: true

    onWidthChanged: interactorVisible = false
    onHeightChanged: interactorVisible = false

    Connections {
        target: interactor.chart
        function onPlotPainted() { interactor.readLabels(function () { ++interactor.paintRevision }) }
    }
    // Hidden, or without labels, the interactor follows no range: it takes the range as it
    // shows them.
    readonly property bool _labelsShown: visible && showsLabels
    on_LabelsShownChanged: takeShownRange()
    Connections {
        target: SelecMgr
        enabled: interactor._labelsShown
        function onSelectionFromAxisChanged() { interactor.takeShownRange() }
        function onSelectionToAxisChanged() { interactor.takeShownRange() }
        function onApplyingWindowChanged() { interactor.takeShownRange() }
    }

    Component.onCompleted: labelRange = [SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis]

    onInteractorDataChanged: {
        if (!interactorData)
            return
        interactorVisible = interactorData.time >= 0
        if (interactorData.time !== -1 && interactorData.timeIdx !== -1)
            SelecMgr.currentIndexPosition = interactorData.timeIdx
    }

    MouseArea {
        id: mouseArea
        objectName: "interactorMouseArea"
        anchors.fill: parent
        enabled: jolMainRun.isOpen
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        scrollGestureEnabled: interactor.zoomEnabled

        onPressed: function (mouse) { interactor.press(mouse) }
        onReleased: function (mouse) { interactor.release(mouse) }
        onDoubleClicked: function (mouse) {
            // A right double click is two menu requests, not a return to the whole run.
            if (interactor.interactionType !== JolInteractor.Type.XAxisOnly || mouse.button !== Qt.LeftButton)
                return
            SelecMgr.resetData()
            interactor.doubleclicked = true
        }
        onPositionChanged: function (mouse) {
            if (interactor.selectsX)
                SelecMgr.currentIndexPosition = interactor.clamp01(mouse.x / interactor.width)
        }
        onWheel: function (wheel) { interactor.wheelTurned(wheel) }
        onEntered: {
            if (UiLogic.currentView === JolViews.StackView || UiLogic.currentView === JolViews.SuspensionView)
                forceActiveFocus()
        }

        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                UiLogic.spacebarPressed = true
                event.accepted = true
            }
        }
        Keys.onReleased: function (event) {
            if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                UiLogic.spacebarPressed = false
                event.accepted = true
            }
        }
    }

    // Time label of a clicked point (BothAxis), left of and above the point unless that
    // leaves the plot.
    Item {
        id: timeLabel
        objectName: "timeLabel"
        anchors.fill: parent
        visible: interactor.interactionType === JolInteractor.Type.BothAxis && interactor.interactorVisible

        Rectangle {
            id: timeBox
            objectName: "timeBox"
            width: timeText.implicitWidth + 10
            height: timeText.implicitHeight + 4
            radius: UiSettings.radiusL
            color: interactor.interactorData && interactor.interactorData.chartItem
                   ? interactor.interactorData.chartItem.chartColor : Palette.accent
            x: interactor.anchorPoint.x - width < 0 ? interactor.anchorPoint.x : interactor.anchorPoint.x - width
            y: interactor.anchorPoint.y - height < 0 ? interactor.anchorPoint.y : interactor.anchorPoint.y - height

            C_Text {
                id: timeText
                anchors.centerIn: parent
                text: interactor.interactorData && interactor.interactorData.time !== undefined
                      ? UiSettings.fixed(Number(interactor.interactorData.time), 3) + " s" : ""
                font.pixelSize: 13 * UiSettings.fontSizeRatio
            }
        }

        Rectangle {
            width: 5
            height: 5
            radius: 2.5
            color: "red"
            x: interactor.anchorPoint.x - width / 2
            y: interactor.anchorPoint.y - height / 2
        }
    }

    // The dragged span, while a drag lasts.
    Rectangle {
        id: selectionBand
        objectName: "selectionBand"
        visible: interactor.selectsX && SelecMgr.selecting
        x: Math.min(SelecMgr.selectionFrom, SelecMgr.currentIndexPosition) * interactor.width
        width: Math.abs(SelecMgr.currentIndexPosition - SelecMgr.selectionFrom) * interactor.width
        height: interactor.height
        color: UiLogic.spacebarPressed ? Palette.interPreviewSelection
                                       : interactor.interactionType === JolInteractor.Type.DragCompRun
                                         ? Palette.compSelection : Palette.interSelection
    }

    Rectangle {
        id: indexBar
        objectName: "indexBar"
        visible: interactor.selectsX
        x: interactor.barX
        width: interactor.barWidth
        height: interactor.height
        color: interactor.indicatorColor
    }

    Repeater {
        id: comparisonLabels
        objectName: "comparisonLabels"
        model: interactor.showsLabels ? interactor.secondChartItems : []
        InteractorValueLabel {
            objectName: "comparisonLabel"
            series: modelData
            chart: interactor.chart
            comparison: true
            placedY: interactor.comparisonPlacement[index] !== undefined ? interactor.comparisonPlacement[index] : NaN
            barX: interactor.barX
            barWidth: interactor.barWidth
            plotWidth: interactor.width
            plotHeight: interactor.height
            indicatorColor: interactor.indicatorColor
            hasFigures: interactor.hasFigures
            paintRevision: interactor.paintRevision
            shownRange: interactor.labelRange
        }
    }

    Repeater {
        id: valueLabels
        objectName: "valueLabels"
        model: interactor.showsLabels ? interactor.chartItems : []
        InteractorValueLabel {
            objectName: "valueLabel"
            series: modelData
            chart: interactor.chart
            placedY: interactor.valuePlacement[index] !== undefined ? interactor.valuePlacement[index] : NaN
            barX: interactor.barX
            barWidth: interactor.barWidth
            plotWidth: interactor.width
            plotHeight: interactor.height
            indicatorColor: interactor.indicatorColor
            hasFigures: interactor.hasFigures
            paintRevision: interactor.paintRevision
            shownRange: interactor.labelRange
        }
    }
}
