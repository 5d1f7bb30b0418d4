pragma Singleton
import QtQml 2.15
import JolEnums 1.0
import "Controllers"

// Every recompute-and-repaint runs through this machine: a configuration cycle, a selection
// cycle or a view update. Views that are off screen catch up through their update counters
// when they are shown.
//
// Written by hand rather than with the Qt state machine module: that one starts running only
// once the event loop turns, and signals sent before then would be lost. Here a signal that
// has no transition from the current state is dropped, and a signal emitted inside an entry
// or exit action is queued and handled once that action and its transition have completed,
// all inside the call that emitted the first signal.
QtObject {
    id: jolSM

    property string configurationName: ""

    readonly property JolViewModel stackView: JolViewModel {}
    readonly property JolViewModel suspView: JolViewModel {}
    readonly property JolViewModel posDistView: JolViewModel {}
    readonly property JolViewModel veloDistView: JolViewModel {}
    readonly property JolViewModel imuDistView: JolViewModel {}
    readonly property JolViewModel accDistView: JolViewModel {}
    readonly property JolViewModel brakesSpeedDistView: JolViewModel {}
    readonly property JolViewModel posVsVeloView: JolViewModel {}
    readonly property JolViewModel incChartsView: JolViewModel {}
    readonly property JolViewModel imuChartsView: JolViewModel {}
    readonly property JolViewModel summaryView: JolViewModel {}
    readonly property JolViewModel compView: JolViewModel {}
    readonly property JolViewModel autoTuneView: JolViewModel {}
    readonly property JolViewModel pressDistView: JolViewModel {}
    readonly property JolViewModel strokeLengthView: JolViewModel {}
    readonly property JolViewModel dynamicBalanceView: JolViewModel {}
    readonly property JolViewModel frequencyAnalysisView: JolViewModel {}

    property JolViewModel currentView: stackView
    property int _globalUpdateCount: 0
    // False while a view without a model (the notes) is on screen: currentView is then hidden,
    // so a repaint meanwhile leaves it to catch up when it is shown again.
    property bool _currentViewShown: true

    // "idle", "configuring", "selecting", "rendering" or "updatingView".
    readonly property alias activeState: jolSM._state
    property string _state: "idle"
    property var _pending: []
    property bool _dispatching: false

    signal startConfiguration
    signal endConfiguration
    signal startSelection
    signal endSelection
    signal updateViewCycle
    signal finishRendering

    signal configureCharts(string name)
    signal updateCharts(string name)
    signal applySelection(string name)

    signal inject(int view)

    onStartConfiguration: _post("startConfiguration")
    onEndConfiguration: _post("endConfiguration")
    onStartSelection: _post("startSelection")
    onEndSelection: _post("endSelection")
    onUpdateViewCycle: _post("updateViewCycle")
    onFinishRendering: _post("finishRendering")

    readonly property var _transitions: ({
        "idle": { "startConfiguration": "configuring", "startSelection": "selecting",
                  "updateViewCycle": "updatingView" },
        "configuring": { "endConfiguration": "rendering" },
        "selecting": { "endSelection": "rendering" },
        "rendering": { "finishRendering": "idle" },
        "updatingView": { "finishRendering": "idle" }
    })

    function switchView(view) {
        inject(view)
        var model = view === JolViews.NotesView ? null : _viewModelFor(view)
        _currentViewShown = model !== null
        if (!model)
            return
        currentView = model
        if (currentView.updateCount === _globalUpdateCount)
            return
        currentView.updateCount = _globalUpdateCount
        updateViewCycle()
    }

    function _viewModelFor(view) {
        switch (view) {
        case JolViews.StackView: return stackView
        case JolViews.SuspensionView: return suspView
        case JolViews.PositionDistView: return posDistView
        case JolViews.VelocityDistView: return veloDistView
        case JolViews.DynamicBalanceView: return dynamicBalanceView
        case JolViews.StrokeLengthView: return strokeLengthView
        case JolViews.ImuDistView: return imuDistView
        case JolViews.AccelerometerDistView: return accDistView
        case JolViews.BrakesSpeedDistView: return brakesSpeedDistView
        case JolViews.PosVsVeloView: return posVsVeloView
        case JolViews.IncremChartsView: return incChartsView
        case JolViews.ImuChartsView: return imuChartsView
        case JolViews.SummaryView: return summaryView
        case JolViews.ComparisonView: return compView
        case JolViews.AutoTuningView: return autoTuneView
        case JolViews.PressureDistView: return pressDistView
        case JolViews.FrequencyAnalysisView: return frequencyAnalysisView
        }
        return null
    }

    function _post(event) {
        _pending.push(event)
        if (_dispatching)
            return
        _dispatching = true
        try {
            while (_pending.length > 0)
                _handle(_pending.shift())
        } finally {
            _pending = []
            _dispatching = false
        }
    }

    function _handle(event) {
        var target = _transitions[_state][event]
        if (target === undefined)
            return
        _exit(_state)
        _state = target
        _enter(target)
    }

    function _exit(state) {
        if (state === "selecting") {
            applySelection("")
            currentView.applySelection("")
        }
    }

    function _enter(state) {
        switch (state) {
        case "idle":
            configurationName = ""
            break
        case "rendering":
            configureCharts(configurationName)
            updateCharts(configurationName)
            currentView.configureCharts(configurationName)
            currentView.updateCharts(configurationName)
            _globalUpdateCount = _globalUpdateCount + 1
            if (_currentViewShown)
                currentView.updateCount = _globalUpdateCount
            finishRendering()
            break
        case "updatingView":
            currentView.applySelection("")
            currentView.configureCharts(configurationName)
            currentView.updateCharts(configurationName)
            finishRendering()
            break
        }
    }
}
