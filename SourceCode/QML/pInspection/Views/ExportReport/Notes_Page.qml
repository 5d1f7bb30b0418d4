import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0

// The run's notes on a report page: the older notes view for runs of the first unit
// generation, the current one otherwise, built again whenever the notes are refilled.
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

        // The width of the notes view in the program's window.
        readonly property real viewWidth: Math.max(1, UiSettings.screenWidth - UiSettings.leftBarOpenedWidth)
        // Before the page has its width the view is not scaled (a scale of 0 would size it
        // 0 / 0): it is laid out again at the page's width once that is known.
        readonly property real viewScale: width > 0 ? Math.min(1, width / viewWidth) : 1

        Layout.fillWidth: true
        Layout.fillHeight: true

        Loader {
            id: notesLoader
            // At its width even before the page has one (the report pages are built in the
            // background, and the view may be built before the page is laid out): a row of the
            // view keeps, as the preferred width of a panel with no width of its own, the width
            // that panel had when the row first measured it, and a view built at no width would
            // keep its rider panel a pixel wide beside the vehicle panel.
            width: notesArea.width > 0 ? notesArea.width / notesArea.viewScale : notesArea.viewWidth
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

        // A read (or a discard of edits) refills the notes without the values' own change
        // signals: the fields are built again so that they show the notes of the run now open,
        // as read from its file, not what an earlier run or its edits left in them.
        Connections {
            target: jolNotes
            function onNotesDataChanged() {
                notesLoader.active = false
                notesLoader.active = true
            }
        }
    }
}
