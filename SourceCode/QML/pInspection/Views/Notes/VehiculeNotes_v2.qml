import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "Custom"

// Notes of a run of the first unit generation: rider, bike with its travels, fork and shock,
// and the free text.
Column {
    id: notesDocument

    readonly property var sections: jolNotesData && jolNotesData.suspWheelSection ? jolNotesData.suspWheelSection : []

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    RowLayout {
        width: parent.width
        spacing: UiSettings.spacing

        RiderLocationDataPanel {
            Layout.alignment: Qt.AlignTop
        }
        TitledPanel {
            Layout.alignment: Qt.AlignTop
            Layout.preferredHeight: childrenRect.height
            Layout.preferredWidth: notesDocument.width / 2
            Layout.minimumWidth: notesDocument.width / 2
            title: qsTr("Bike data")

            contentItem: RowLayout {
                spacing: UiSettings.spacing

                Column_Notes {
                    Layout.preferredWidth: notesDocument.width / 4
                    TextNoteField { labelTxt: qsTr("Bike"); member: "model" }
                    LabeledTextField_NotesDouble {
                        objectName: "notes_0_suspTravel"
                        noteKey: "0_suspTravel"
                        required: true
                        labelTxt: qsTranslate("", "Fork travel")
                        sourceValue: notesDocument.sections[0] ? notesDocument.sections[0].suspTravel : 0
                        onSaveNote: notesDocument.sections[0].suspTravel = value === "" ? 0 : Number(value)
                    }
                    LabeledTextField_NotesDouble {
                        objectName: "notes_0_wheelSize"
                        noteKey: "0_wheelSize"
                        required: true
                        labelTxt: qsTr("Wheel size")
                        sourceValue: notesDocument.sections[0] ? notesDocument.sections[0].wheelSize : 0
                        onSaveNote: notesDocument.sections[0].wheelSize = value === "" ? 0 : Number(value)
                    }
                    IntegerNoteField { labelTxt: qsTr("Stem length"); member: "stemLength" }
                    IntegerNoteField { labelTxt: qsTr("Handlebar length"); member: "handlebarLength" }
                    TextNoteField { labelTxt: qsTr("Brakes model"); member: "brakesModel" }
                }
                Column_Notes {
                    Layout.preferredWidth: notesDocument.width / 4
                    TextNoteField { labelTxt: qsTr("Frame size"); member: "size" }
                    LabeledTextField_NotesDouble {
                        objectName: "notes_1_suspTravel"
                        noteKey: "1_suspTravel"
                        required: true
                        labelTxt: qsTranslate("", "Shock travel")
                        sourceValue: notesDocument.sections[1] ? notesDocument.sections[1].suspTravel : 0
                        onSaveNote: notesDocument.sections[1].suspTravel = value === "" ? 0 : Number(value)
                    }
                    LabeledTextField_NotesDouble {
                        objectName: "notes_1_wheelTravel"
                        noteKey: "1_wheelTravel"
                        required: true
                        labelTxt: qsTr("Rear wheel travel")
                        sourceValue: notesDocument.sections[1] ? notesDocument.sections[1].wheelTravel : 0
                        onSaveNote: notesDocument.sections[1].wheelTravel = value === "" ? 0 : Number(value)
                    }
                    IntegerNoteField { labelTxt: qsTr("Stem spacers"); member: "stemSpacers" }
                    IntegerNoteField { labelTxt: qsTr("Handlebar size"); member: "handlebarRise" }
                    TextNoteField { labelTxt: qsTr("Brake pads"); member: "brakesPads" }
                }
            }
        }
    }

    RowLayout {
        width: parent.width
        spacing: UiSettings.spacing

        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            sectionIndex: 0
            v2Layout: true
        }
        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: notesDocument.width / 2
            sectionIndex: 1
            v2Layout: true
        }
    }

    NotesTextPanel {
        width: parent.width
    }
}
