pragma Singleton
import QtQml 2.15

// Owns the part of the run every view shows and the index bar. Selections are turned into
// ratios of the whole run and written into CppUiLogic, where the models read them, before the
// models' range statistics are asked for; the views' window follows when they are in, right
// before the selection cycle of the state machine, so the charts take the new window and its
// figures in one pass.
QtObject {
    id: selecMgr

    // Index bar (mouse position) as a ratio of the shown range.
    property double currentIndexPosition: 0
    // Last selection, as ratios of the range that was shown when it was made.
    property double selectionFrom: 0
    property double selectionTo: 1
    // Shown range, as ratios of the whole run. Written here, it is shown at once; setWindow asks
    // for a range that is shown with its figures.
    property double selectionFromAxis: 0
    property double selectionToAxis: 1
    // The range asked for last: the shown one, or the one whose figures are pending. Each
    // selection narrows it.
    property double _askedFromAxis: 0
    property double _askedToAxis: 1
    property bool selecting: false
    // True while a selection cycle moves both edges of the shown range: what follows every
    // edge at once may wait for the second.
    property bool applyingWindow: false

    readonly property double currentIndexPositionAbsolute:
        selectionFromAxis + currentIndexPosition * (selectionToAxis - selectionFromAxis)

    readonly property QtObject _program: Qt.createComponent("../ProgramSingletons.qml").createObject(selecMgr)
    readonly property var jolModel: _program.jol.run.mainData.model
    readonly property var jolModel2: _program.jol.run.comparData.model

    signal notifyIndexChanged
    signal updateRunDots(double indexPos)
    // Charts drawing their own items (the comparison charts) refresh on it.
    signal notifyCustomItems

    onCurrentIndexPositionChanged: notifyIndexChanged()
    onCurrentIndexPositionAbsoluteChanged: updateRunDots(currentIndexPositionAbsolute)

    onSelectionFromChanged: _program.cppUiLogic.selectionFrom = selectionFrom
    onSelectionToChanged: _program.cppUiLogic.selectionTo = selectionTo
    onSelectionFromAxisChanged: {
        _askedFromAxis = selectionFromAxis
        _program.cppUiLogic.selectionFromAxis = selectionFromAxis
    }
    onSelectionToAxisChanged: {
        _askedToAxis = selectionToAxis
        _program.cppUiLogic.selectionToAxis = selectionToAxis
    }

    // The selection's figures are computed as a task of each run; the selection cycle of the
    // state machine runs once they are taken over, so the machine never holds a cycle open
    // while the pool works and drops no other cycle started meanwhile. A request made while
    // another is pending replaces it: the model drops the older figures and announces only the
    // last, so the last selection always completes and repaints.
    // The distributions a configuration asks for (hide zeros, accuracy) are tasks of each run
    // too: the figures wait for them, and the configuration that asked runs again once they are
    // in, so that its charts show them. So do the range statistics of a configuration (a
    // travel change): they are asked like a selection's but owe no selection cycle.
    property bool _mainPending: false
    property bool _compPending: false
    // A selection's request is out (possibly carried by a later request that replaced it).
    property bool _selectionAsked: false
    // A configuration's range statistics are out: a configuration rendering meanwhile is owed.
    property bool _configurationFiguresPending: false
    readonly property bool _distributionsPending: (jolModel ? jolModel.distributionsPending : false)
                                                  || (jolModel2 ? jolModel2.distributionsPending : false)
    readonly property bool _figuresPending: _mainPending || _compPending || _distributionsPending
    // What runs once the figures are in: the selection cycle after range statistics, the
    // configuration (by name) that rendered while distributions were pending.
    property bool _selectionOwed: false
    property bool _configurationOwed: false
    property string _owedConfiguration: ""
    property bool _configuring: false
    property string _configurationName: ""

    readonly property Connections _mainFinished: Connections {
        target: selecMgr.jolModel
        function onRangeStatisticsFinished(takenOver) {
            selecMgr._mainPending = false
            selecMgr._requestEnded()
        }
        function onDistributionsPendingChanged() { selecMgr._figuresIn() }
    }
    readonly property Connections _compFinished: Connections {
        target: selecMgr.jolModel2
        function onRangeStatisticsFinished(takenOver) {
            selecMgr._compPending = false
            selecMgr._requestEnded()
        }
        function onDistributionsPendingChanged() { selecMgr._figuresIn() }
    }
    readonly property Connections _configurations: Connections {
        target: selecMgr._program.jolSM
        function onActiveStateChanged() {
            var machine = selecMgr._program.jolSM
            if (machine.activeState === "configuring") {
                selecMgr._configuring = true
                selecMgr._configurationName = machine.configurationName
            } else if (machine.activeState === "rendering" && selecMgr._configuring) {
                selecMgr._configuring = false
                if (selecMgr._distributionsPendingNow() || selecMgr._configurationFiguresPending) {
                    selecMgr._configurationOwed = true
                    selecMgr._owedConfiguration = selecMgr._configurationName
                }
            } else {
                selecMgr._configuring = false
            }
        }
    }

    // The range the next updateModelsRanges starts from, shown once its figures are in.
    function setWindow(fromAxis, toAxis) {
        _askedFromAxis = fromAxis
        _askedToAxis = toAxis
    }

    function updateModelsRanges(recalculateRange) {
        if (recalculateRange === undefined)
            recalculateRange = true
        if (recalculateRange) {
            var width = _askedToAxis - _askedFromAxis
            var a = selectionFrom * width + _askedFromAxis
            var b = selectionTo * width + _askedFromAxis
            _askedFromAxis = Math.min(a, b)
            _askedToAxis = Math.max(a, b)
        }
        // The models read the range from CppUiLogic: it is theirs now, the views' when the
        // figures are in.
        _program.cppUiLogic.selectionFromAxis = _askedFromAxis
        _program.cppUiLogic.selectionToAxis = _askedToAxis
        _selectionAsked = true
        _askBothRuns()
    }

    function updateComparisonRun() {
        _selectionAsked = true
        _compPending = true
        jolModel2.startRangeStatistics(null)
    }

    // The range statistics of both runs over the range the models read, for a configuration
    // (travel type or unit) that is rendering: it renders again once they are in.
    function updateConfigurationFigures() {
        _configurationFiguresPending = true
        _askBothRuns()
    }

    // Both runs' statistics at once, the main run's figures first; the comparison run's own
    // pending request is replaced by this one, which the main run's model announces.
    function _askBothRuns() {
        var both = _program.jol.run.comparData.isOpen
        _mainPending = true
        if (both)
            _compPending = false
        jolModel.startRangeStatistics(both ? jolModel2 : null)
    }

    // A run's figures asked for elsewhere (a leverage fit) for a configuration that is
    // rendering: it renders again once they are in.
    function awaitFigures(model) {
        if (model === jolModel)
            _mainPending = true
        else if (model === jolModel2)
            _compPending = true
        else
            return
        _configurationFiguresPending = true
    }

    // A model announced its last request: the selection cycle is owed when a selection asked
    // for figures since the last cycle; the configuration's figures are in once no run's are
    // pending.
    function _requestEnded() {
        if (!_mainPending && !_compPending)
            _configurationFiguresPending = false
        if (_selectionAsked) {
            _selectionAsked = false
            _selectionOwed = true
        }
        _figuresIn()
    }

    // The whole run, shown at once: after a load the configuration cycles that follow draw the
    // new run over the window the models read, before the reset's figures are in. Asked too, as
    // a window still pending is not the shown one.
    function resetData() {
        selectionFrom = 0
        selectionTo = 1
        selectionFromAxis = 0
        selectionToAxis = 1
        setWindow(0, 1)
        updateModelsRanges(true)
    }

    // Read from the models, not through the bindings: called from their own change signals.
    function _distributionsPendingNow() {
        return (jolModel ? jolModel.distributionsPending : false) || (jolModel2 ? jolModel2.distributionsPending : false)
    }
    function _pendingNow() {
        return _mainPending || _compPending || _distributionsPendingNow()
    }

    // The figures of a request are in the models (or were dropped for a newer load, whose own
    // reset follows). While the other run's are still pending, the range waits for them too.
    function _figuresIn() {
        if (_pendingNow())
            return
        if (_selectionOwed) {
            _selectionOwed = false
            _selectionCycle()
        }
        if (_configurationOwed) {
            _configurationOwed = false
            _program.jolSM.configurationName = _owedConfiguration
            _program.jolSM.startConfiguration()
            _program.jolSM.endConfiguration()
        }
    }

    // The views take the range the figures were made for and the charts repaint.
    function _selectionCycle() {
        applyingWindow = true
        selectionFromAxis = _askedFromAxis
        selectionToAxis = _askedToAxis
        applyingWindow = false
        _program.jolSM.startSelection()
        _program.jolSM.endSelection()
    }
}
