import QtQuick 2.15

// A notes field of an integer member of the notes. It takes a whole number only: any other
// text is kept in the field and refuses the save, saying why.
LabeledTextField_Notes {
    id: field

    property string member

    readonly property string typed: textField.text.trim()

    objectName: "notes_" + member
    noteKey: member
    tfText: jolNotesData ? "" + jolNotesData[member] : ""
    refusal: typed === "" ? qsTr("%1: a whole number is needed.").arg(labelTxt)
           : !/^[-+]?[0-9]+$/.test(typed) ? qsTr("%1: \"%2\" is not a whole number.").arg(labelTxt).arg(textField.text)
           : Math.abs(Number(typed)) > 2147483647 ? qsTr("%1: %2 is larger than the run file can hold.").arg(labelTxt).arg(typed)
           : ""
    onSaveNote: {
        jolNotesData[member] = Number(value.trim())
        // The field shows the number as it is saved ("007" as 7).
        txtValue = Qt.binding(function () { return field.tfText })
    }
}
