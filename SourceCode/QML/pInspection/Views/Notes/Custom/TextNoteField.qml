import QtQuick 2.15

// A notes field of a text member of the notes.
LabeledTextField_Notes {
    property string member

    objectName: "notes_" + member
    noteKey: member
    tfText: jolNotesData ? jolNotesData[member] : ""
    onSaveNote: jolNotesData[member] = value
}
