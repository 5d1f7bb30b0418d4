import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../../../CustomControls/Basics"

// The notes of the main run in labelled fields, written into the run file on "Save".
ViewContainer {
    id: notesView
    // Complete at its first frame.
    contentAtStart: true

    readonly property bool firstGeneration: jolMainRun.controller.fwVersion_E === FwVersion.V2_X
                                            || jolMainRun.controller.fwVersion_E === FwVersion.V2_0

    // The page is the size of the view; its inner flickable scrolls.
    flickable.contentWidth: notesView.width
    flickable.contentHeight: notesView.height
    flickable.interactive: false

    contentItem: Column {
        spacing: UiSettings.spacing

        Flickable {
            id: notesFlickable
            width: parent.width
            height: parent.height - saveButton.height - parent.spacing
            contentWidth: Math.max(width, 0.6 * UiSettings.screenWidth)
            contentHeight: documentLoader.item ? documentLoader.item.height : 0
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

            Loader {
                id: documentLoader
                objectName: "notesDocumentLoader"
                width: notesFlickable.contentWidth - 2 * UiSettings.spacing
                asynchronous: true
                source: notesView.firstGeneration ? "VehiculeNotes_v2.qml" : "VehiculeNotes.qml"
            }

            // A read refills the notes without the values' own change signals, and a field the
            // user typed into no longer follows its value: build the fields again, so that they
            // show the notes of the run now open and "Save" writes exactly those.
            Connections {
                target: jolNotes
                function onNotesDataChanged() {
                    documentLoader.active = false
                    documentLoader.active = true
                }
            }
        }

        Item {
            id: saveRow
            width: parent.width
            height: saveButton.height

            C_Button {
                id: saveButton
                objectName: "notesSaveButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.15 * UiSettings.screenWidth
                height: Math.max(0.7 * UiSettings.unitHeight, 25)
                text: qsTr("Save")
                enabled: jolMainRun.isOpen
                onClicked: notesView.save()
            }

            // Says that the notes were written; it goes with the next change of the notes.
            C_Text {
                id: savedMessage
                objectName: "notesSavedMessage"
                anchors.left: saveButton.right
                anchors.leftMargin: UiSettings.spacing
                anchors.right: parent.right
                anchors.verticalCenter: saveButton.verticalCenter
                text: qsTr("The notes were saved into the run file.")
                elide: Text.ElideRight
                visible: notesView.savedMessageShown
            }
        }
    }

    property bool savedMessageShown: false

    Timer {
        id: savedMessageTimer
        interval: 5000
        onTriggered: notesView.savedMessageShown = false
    }

    // Every field writes its text into its value (UiLogic.savingNotes, through collectEdits),
    // then the block is written into the run file.
    function save() {
        savedMessageShown = false
        jolNotes.gatherEdits()
        if (jolNotes.saveNotes()) {
            savedMessageShown = true
            savedMessageTimer.restart()
        }
    }

    Shortcut {
        sequence: StandardKey.Save
        enabled: UiLogic.currentView === JolViews.NotesView && jolMainRun.isOpen
        onActivated: notesView.save()
    }

    Connections {
        target: jolNotes
        // Before the run is replaced or the program quits, the edits in the fields are compared
        // with the file's notes.
        function onCollectEdits() { UiLogic.savingNotes() }
        function onNotesDataChanged() { notesView.savedMessageShown = false }
    }
}
