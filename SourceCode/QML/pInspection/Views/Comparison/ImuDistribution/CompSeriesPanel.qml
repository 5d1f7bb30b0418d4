import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"
import "../Comparison"

// A titled legend panel of a comparison tab: under each run's header strip, one round check
// button per series of that run, in its colour, bound both ways to its UiLogic flag (the
// button's object name). A row naming a ChartsVisibMgr sensor shows only while the run has it.
// `runRows`: run 1's rows, then run 2's; a row is { text, color, flag, sensor (optional) }.
TitledPanel {
    id: panel

    property var runRows: [[], []]

    contentItem: Column_TitledPanel {
        Repeater {
            model: panel.runRows.length

            RunBlock {
                id: block
                run: index + 1

                Repeater {
                    model: panel.runRows[block.run - 1]

                    C_CheckButtonCircle {
                        readonly property bool flagValue: UiLogic[modelData.flag] === true

                        objectName: modelData.flag
                        text: modelData.text
                        checkedColor: modelData.color
                        visible: modelData.sensor === undefined || ChartsVisibMgr[modelData.sensor] === true
                        checked: flagValue
                        onToggled: {
                            UiLogic[modelData.flag] = checked
                            checked = Qt.binding(function () { return flagValue })
                        }
                    }
                }
            }
        }
    }
}
