import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/LabeledControls"

// A notes field: shows tfText, and hands its text over with saveNote when the notes view
// saves.
LabeledTextField {
    id: field

    property string tfText

    signal saveNote(string value)

    txtValue: tfText

    Connections {
        target: UiLogic
        function onSavingNotes() { field.saveNote(field.textField.text) }
    }
}
