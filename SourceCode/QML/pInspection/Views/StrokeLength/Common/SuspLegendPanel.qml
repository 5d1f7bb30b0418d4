import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "SuspLabels.js" as SuspLabels

// The "Suspension" / "Wheel" legend of the stroke and balance views: one button per
// suspension (flags flagPrefix + k + "Checked") and, with withSelection, a second half for the
// selection series (flagPrefix + k + "SelecChecked"). A comparison lists one such block per
// run (runs), each under its header.
FlagLegendPanel {
    id: legend

    property string flagPrefix: ""
    property bool withSelection: false
    property string colourPrefix: ""
    // The page shows a suspension's buttons when the run carries it; the dialogs by run type
    // (1 and 2 always, 3 for QUAD and CAR, 4 for CAR).
    property bool byRunType: false
    property int count: 4
    // The blocks: { flagPrefix, colourPrefix, header (a Component, optional), runType (optional:
    // the block's run names its suspensions by it) }.
    property var runs: [{ flagPrefix: flagPrefix, colourPrefix: colourPrefix }]
    // Suspensions 1 and 2 named by the suspension count instead of the run type.
    property bool namesBySuspCount: false

    function shown(k) {
        if (!byRunType)
            return ChartsVisibMgr["susp" + k]
        var type = CppUiLogic.runType
        return k <= 2 || (k === 3 && (type === UiLogic._QUAD || type === UiLogic._CAR))
                || (k === 4 && type === UiLogic._CAR)
    }

    // A block with a run type of its own (a comparison run) is named by that type.
    function word(k, runType) {
        if (runType !== undefined)
            return SuspLabels.suspWord(k, runType, CppUiLogic.suspTravelType)
        return SuspLabels.suspWord(k, CppUiLogic.runType, CppUiLogic.suspTravelType,
                                   namesBySuspCount ? CppUiLogic.suspCount : undefined)
    }

    title: CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension") : qsTr("Wheel")
    entries: {
        var list = []
        var halves = withSelection ? [false, true] : [false]
        for (var r = 0; r < runs.length; ++r) {
            var run = runs[r]
            if (run.header)
                list.push({ header: run.header })
            for (var h = 0; h < halves.length; ++h) {
                for (var k = 1; k <= count; ++k) {
                    var selection = halves[h]
                    list.push({
                        text: qsTranslate("", selection ? word(k, run.runType) + " selection" : word(k, run.runType)),
                        flag: run.flagPrefix + k + (selection ? "SelecChecked" : "Checked"),
                        colour: Palette[run.colourPrefix + "susp" + k],
                        shown: shown(k),
                        separatorBefore: selection && k === 1
                    })
                }
            }
        }
        return list
    }
}
