import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "Custom"

// Notes of a run of the current unit generations: rider, vehicle, one panel per suspension
// and the free text.
Column {
    id: notesDocument

    readonly property int suspCount: CppUiLogic.suspCount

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
            title: notesDocument.suspCount === 2 ? qsTr("Bike data") : qsTr("Vehicule data")

            contentItem: Column_Notes {
                TextNoteField {
                    labelTxt: notesDocument.suspCount === 2 ? qsTr("Bike") : qsTr("Vehicule")
                    member: "model"
                }
                IntegerNoteField { labelTxt: qsTr("Stem length"); member: "stemLength" }
                IntegerNoteField { labelTxt: qsTr("Handlebar length"); member: "handlebarLength" }
                TextNoteField { labelTxt: qsTr("Brakes model"); member: "brakesModel" }
                TextNoteField { labelTxt: qsTr("Frame size"); member: "size" }
                IntegerNoteField { labelTxt: qsTr("Stem spacers"); member: "stemSpacers" }
                IntegerNoteField { labelTxt: qsTr("Handlebar size"); member: "handlebarRise" }
                TextNoteField { labelTxt: qsTr("Brake pads"); member: "brakesPads" }
            }
        }
    }

    RowLayout {
        width: parent.width
        spacing: UiSettings.spacing

        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            sectionIndex: 0
        }
        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: notesDocument.width / 2
            sectionIndex: 1
        }
    }

    RowLayout {
        width: parent.width
        spacing: UiSettings.spacing
        visible: notesDocument.suspCount >= 3

        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            sectionIndex: 2
        }
        SuspWheelSectionPanel {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: notesDocument.width / 2
            visible: notesDocument.suspCount === 4
            sectionIndex: 3
        }
    }

    NotesTextPanel {
        width: parent.width
    }
}
