pragma Singleton
import QtQml 2.15

// Owns the part of the run every view shows and the index bar. Selections are turned into
// ratios of the whole run and mirrored into CppUiLogic, where the models read them, before
// the models' range updates run inside a selection cycle of the state machine.
QtObject {
    id: selecMgr

    // Index bar (mouse position) as a ratio of the shown range.
    property double currentIndexPosition: 0
    // Last selection, as ratios of the range that was shown when it was made.
    property double selectionFrom: 0
    property double selectionTo: 1
    // Shown range, as ratios of the whole run.
    property double selectionFromAxis: 0
    property double selectionToAxis: 1
    property bool selecting: false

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
    onSelectionFromAxisChanged: _program.cppUiLogic.selectionFromAxis = selectionFromAxis
    onSelectionToAxisChanged: _program.cppUiLogic.selectionToAxis = selectionToAxis

    function updateModelsRanges(recalculateRange) {
        if (recalculateRange === undefined)
            recalculateRange = true
        _program.jolSM.startSelection()
        if (recalculateRange) {
            var width = selectionToAxis - selectionFromAxis
            var a = selectionFrom * width + selectionFromAxis
            var b = selectionTo * width + selectionFromAxis
            selectionFromAxis = Math.min(a, b)
            selectionToAxis = Math.max(a, b)
        }
        // Both runs' statistics at once, the main run's figures first.
        jolModel.updateRangeStatistics(_program.jol.run.comparData.isOpen ? jolModel2 : null)
        _program.jolSM.endSelection()
    }

    function updateComparisonRun() {
        _program.jolSM.startSelection()
        _updateRangeStatistics(jolModel2)
        _program.jolSM.endSelection()
    }

    function resetData() {
        selectionFrom = 0
        selectionTo = 1
        selectionFromAxis = 0
        selectionToAxis = 1
        updateModelsRanges(true)
    }

    function _updateRangeStatistics(model) {
        model.updateRangeStatistics(null)
    }
}
