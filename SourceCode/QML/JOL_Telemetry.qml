import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import JolTypes 1.0
import "Config/Controllers"

// The one window of the program: the menu bar, the off-screen views of the PDF report and the
// inspection page.
ApplicationWindow {
    id: rootTelemetry

    title: UiSettings.appName + " v" + UiSettings.appVersion
           + (Jol.run.mainData.isOpen ? " - " + Jol.run.name : "")
    minimumWidth: UiSettings.screenWidth / 2
    minimumHeight: UiSettings.screenHeight / 2
    visible: true
    visibility: Window.FullScreen
    color: Palette.background

    // Closing the window or quitting: notes edits not saved are saved, discarded or kept (the
    // window stays) as the user answers. The question is asked once the close event is over
    // (a dialog inside it keeps the program from ending), and the window then closed again.
    property bool notesSettled: false
    onClosing: function (close) {
        if (notesSettled || !Jol.run.mainData.notes.hasUnsavedEdits())
            return
        close.accepted = false
        Qt.callLater(function () {
            if (!Jol.run.mainData.notes.settleUnsavedEdits())
                return
            notesSettled = true
            rootTelemetry.close()
            notesSettled = false
        })
    }

    TopMenuBarSignals {
        id: topMenuBarSignals
    }

    Loader {
        id: menuBarLoader
        source: UiSettings.isMacOS ? "Config/MacOSMenuBar.qml" : "Config/WindowsMenuBar.qml"
        // The library menu bar becomes the window's menu bar once it exists; the native one
        // attaches itself to the window.
        onLoaded: {
            if (!UiSettings.isMacOS)
                rootTelemetry.menuBar = item
        }
    }

    Loader {
        id: exportReportComponents
        anchors.fill: parent
        asynchronous: true
        source: "pInspection/Views/ExportReport/ExportReportComponents.qml"
    }

    Loader {
        id: pagesStackView
        anchors.fill: parent
        source: "pInspection/Inspection.qml"
    }
}
