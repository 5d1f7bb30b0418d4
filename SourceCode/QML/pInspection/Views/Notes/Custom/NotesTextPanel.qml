import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Containers"

// The free text of the notes.
TitledPanel {
    id: panel

    title: qsTranslate("", "Notes")

    contentItem: Item {
        height: area.height + 2 * UiSettings.spacing

        C_TextArea {
            id: area
            objectName: "notes_text"
            anchors.centerIn: parent
            width: parent.width - 20
            height: 100
            text: jolNotesData && jolNotesData.notes ? jolNotesData.notes : ""

            // As the fields: a disabled copy never writes the notes.
            Connections {
                target: UiLogic
                enabled: area.enabled
                function onSavingNotes() {
                    jolNotes.labelField("notes", panel.title)
                    jolNotesData.notes = area.text
                }
            }
        }
    }
}
