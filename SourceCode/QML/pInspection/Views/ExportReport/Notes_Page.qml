import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0

// The run's notes on a report page: the older notes view for runs of the first unit
// generation, the current one otherwise; it follows the run's notes
// by its bindings.
Page_Base {
    id: page

    readonly property bool firstGeneration: jolMainRun.controller.fwVersion_E === FwVersion.V2_0
                                            || jolMainRun.controller.fwVersion_E === FwVersion.V2_X
    readonly property alias notesLoader: notesLoader

    title: "Notes"

    // The page is narrower than the notes view in the program's window, where its labels fit:
    // the view is laid out at that width (the screen less the open side bar) and its picture
    // scaled down to the page, so no label is cut short.
    Item {
        id: notesArea
        objectName: "notesArea"

        readonly property real viewScale: Math.min(1, width / Math.max(1, UiSettings.screenWidth
                                                                          - UiSettings.leftBarOpenedWidth))

        Layout.fillWidth: true
        Layout.fillHeight: true

        Loader {
            id: notesLoader
            width: notesArea.width / notesArea.viewScale
            height: notesArea.height / notesArea.viewScale
            scale: notesArea.viewScale
            transformOrigin: Item.TopLeft
            asynchronous: false
            // Made at once when the generation changes, so it never queues behind the views' own
            // background documents; a picture only: its fields never take the keyboard nor write
            // the notes.
            enabled: false
            source: page.firstGeneration ? "../Notes/VehiculeNotes_v2.qml" : "../Notes/VehiculeNotes.qml"
        }
    }
}
