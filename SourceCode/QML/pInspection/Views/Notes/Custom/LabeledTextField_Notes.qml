import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/LabeledControls"

// A notes field: shows tfText, and hands its text over with saveNote when the notes view
// saves. A disabled copy (the report's notes page) shows the notes only: it never writes them.
LabeledTextField {
    id: field

    property string tfText

    signal saveNote(string value)

    txtValue: tfText

    Connections {
        target: UiLogic
        enabled: field.enabled
        function onSavingNotes() { field.saveNote(field.textField.text) }
    }
}
