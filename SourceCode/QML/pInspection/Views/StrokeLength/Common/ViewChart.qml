import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Advanced"
import "../../../../CustomControls/Custom"

// The frame shared by the charts of the stroke-length, dynamic balance and incremental views:
// one chart element filled by the document's axes, series and overlays, the run it reads
// (the main run unless a comparison tab hands over another one, with its colour prefix), the
// state-machine reactions while enabled, and the steps every such chart repeats. Works alone:
// the report pages place these documents disabled, outside any page. The document is the chart
// element itself: it finds its axes and series among its own children, which are the objects
// the documents declare.
JolChart {
    id: base
    // The whole of a long run: its points found and drawn on the pool, the window going on.
    paintsInBackground: true

    // The chart element, for callers that hold the document.
    readonly property JolChart chart: base

    property QtObject runData: Jol.run.mainData
    // "" for the main run's colours, "comp_" for a comparison run's.
    property string colourPrefix: ""
    // The table the series read: the run's model, or the figures a report page computes under
    // its own travel choice.
    property QtObject runModel: runData ? runData.model : null
    // A second run drawn in the same chart (a comparison tab's run 2), in its own colours;
    // none in the single-run views.
    property QtObject runData2: null
    property string colourPrefix2: "comp_"
    readonly property QtObject runModel2: runData2 ? runData2.model : null
    readonly property QtObject jolMainRun: runData
    readonly property var notesSections: runData && runData.notes && runData.notes.notesData
                                         ? runData.notes.notesData.suspWheelSection : []
    readonly property var notesSections2: runData2 && runData2.notes && runData2.notes.notesData
                                          ? runData2.notes.notesData.suspWheelSection : []

    // The view model the chart follows while enabled; the series the chart functions refresh.
    property QtObject viewModel: null
    property var series: []
    // In a dialog the chart shows only its synchronisation tool.
    property bool inDialog: false
    // configureCharts names the chart answers; empty: every name.
    property var configureNames: []

    // After the series' aggregates are fresh, before the chart is marked dirty.
    signal selectionApplied
    // A double click or the full-size tool asks the page for the chart's dialog.
    signal openFullRequested

    function colour(role) {
        return Palette[colourPrefix + role]
    }
    function colour2(role) {
        return Palette[colourPrefix2 + role]
    }

    // A figure of the model or of a series that is not finite counts as 0.
    function finite(value) {
        return typeof value === "number" && isFinite(value) ? value : 0
    }

    // The whole part of the largest of floor and the maxima of the shown series, rounded up:
    // pairs lists [series, shown] in any order.
    function ceilOfShown(floor, pairs) {
        var top = floor
        for (var i = 0; i < pairs.length; ++i) {
            if (pairs[i][1])
                top = Math.max(top, finite(pairs[i][0].maxValue))
        }
        return Math.ceil(top)
    }

    // A zoom step towards a smaller range: none when it would reach zero or below.
    function stepDown(value, step) {
        return value - step <= 0 ? value : value - step
    }

    // One zoom step of an axis top: +1 narrows by step (never to zero or below), -1 widens,
    // 0 returns to the computed top (a function, followed again from then on).
    function zoomAxisMax(axis, sign, step, computed) {
        axis.axisMax = sign > 0 ? stepDown(axis.axisMax, step) : sign < 0 ? axis.axisMax + step : Qt.binding(computed)
        updateJolChart()
    }

    // A notes travel (mm): section 0 front, 1 rear; the wheel travel when wheel is set. Of
    // the second run when run is 2.
    function notesTravel(section, wheel, run) {
        var sections = run === 2 ? notesSections2 : notesSections
        var s = sections && sections.length > section ? sections[section] : null
        return s ? finite(wheel ? s.wheelTravel : s.suspTravel) : 0
    }

    // Raised whenever the series' figures are taken anew.
    property int figuresRevision: 0

    function refreshAggregates() {
        // Each series' figures alone, but scanned side by side.
        base.updateAgregates(series)
        ++figuresRevision
    }

    function updateJolChart() {
        dirty = true
        updateChart()
    }

    function applyJolSelection() {
        refreshAggregates()
        selectionApplied()
        dirty = true
    }

    function jolApplySelection() {
        applyJolSelection()
    }

    function renderJolChart() {
        applyJolSelection()
        updateChart()
    }

    // What configureCharts does, for the names the chart answers.
    function configure(name) {
        if (configureNames.length === 0 || configureNames.indexOf(name) >= 0)
            applyJolSelection()
    }

    // Repaints once after a burst of view-state changes.
    function scheduleRedraw() {
        redrawTimer.restart()
    }

    // Sets one hide-zero flag of the model's distributions (argument flagIndex of
    // updatePositionDistribution; the others keep theirs) and recomputes the whole-run, then
    // the selection distributions, inside a configuration named configName whose end redraws
    // the current view. The second run's model, when the chart has one, follows in the same
    // cycle, loaded or not.
    function runHideZeroSequence(configName, flagIndex, hide) {
        if (!runModel)
            return
        var a = [2, 2, 2, 2, 2, 2, 2]
        a[flagIndex] = hide ? 1 : 0
        var models = runModel2 ? [runModel, runModel2] : [runModel]
        JolSM.configurationName = configName
        JolSM.startConfiguration()
        for (var i = 0; i < models.length; ++i) {
            models[i].updatePositionDistribution(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
            models[i].updatePositionDistributionRange()
        }
        JolSM.endConfiguration()
    }

    decimalNumbers: 0
    showXLabel: true
    // A chart drawn while hidden kept its dirty mark: draw it once it shows.
    onVisibleChanged: if (visible) updateChart()

    // The panel behind the painted 
    Rectangle {
        anchors.fill: parent
        z: -1
        radius: UiSettings.radiusH
        color: Palette.contentBackground
    }

    Connections {
        target: base.enabled ? base.viewModel : null
        function onConfigureCharts(name) { base.configure(name) }
        function onUpdateCharts(name) { base.updateChart() }
        function onApplySelection(name) { base.applyJolSelection() }
    }

    FunctionTimer {
        id: redrawTimer
        onTriggered: base.updateJolChart()
    }

    // The long series are on their way.
    LoadingSpinner {
        anchors.centerIn: parent
        width: 64
        visible: base.painting
        loading: visible
    }
}
