import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/LabeledControls"

// A notes field: shows tfText, and hands its text over with saveNote when the notes view
// saves. A disabled copy (the report's notes page) shows the notes only: it never writes them.
LabeledTextField {
    id: field

    property string tfText
    // The notes value the field edits: the property's name, "<section>_<property>" for a
    // section's. The save names a value it had to change by the field's label.
    property string noteKey
    // Why the field's text is no value the field can save; empty when it is. Such a text is not
    // written, and the save is refused with this reason.
    property string refusal

    signal saveNote(string value)

    txtValue: tfText

    Connections {
        target: UiLogic
        enabled: field.enabled
        function onSavingNotes() {
            if (field.noteKey !== "")
                jolNotes.labelField(field.noteKey, field.labelTxt)
            if (field.refusal !== "")
                jolNotes.refuseEdit(field.refusal)
            else
                field.saveNote(field.textField.text)
        }
    }
}
