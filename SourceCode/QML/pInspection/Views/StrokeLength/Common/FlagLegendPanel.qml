import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// A titled legend of circular check buttons, each mirroring one UiLogic flag both ways.
// entries: { text, flag (UiLogic property name), colour, shown, separatorBefore }, or
// { header } for a strip (a Component) between groups of buttons.
TitledPanel {
    id: panel

    property var entries: []
    // Prefix of the buttons' object names; empty: none.
    property string namePrefix: ""

    contentItem: Column {
        spacing: 1
        topPadding: UiSettings.spacing / 2
        bottomPadding: UiSettings.spacing / 2

        // By count: a change of the texts or colours (run type, travel type) keeps the buttons.
        Repeater {
            model: panel.entries.length

            Column {
                readonly property var modelData: panel.entries[index]
                readonly property bool isHeader: modelData.header !== undefined

                width: panel.width
                visible: modelData.shown !== false

                Loader {
                    width: parent.width
                    active: isHeader
                    visible: active
                    sourceComponent: isHeader ? modelData.header : null
                }

                TP_Separator {
                    visible: modelData.separatorBefore === true
                }

                C_CheckButtonCircle {
                    id: button
                    objectName: panel.namePrefix !== "" && !isHeader ? panel.namePrefix + modelData.flag : ""
                    visible: !isHeader
                    text: isHeader ? "" : modelData.text
                    checkedColor: isHeader ? Palette.none : modelData.colour
                    onToggled: UiLogic[modelData.flag] = checked

                    Binding {
                        target: button
                        property: "checked"
                        when: !isHeader
                        value: UiLogic[modelData.flag] === true
                    }
                }
            }
        }
    }
}
