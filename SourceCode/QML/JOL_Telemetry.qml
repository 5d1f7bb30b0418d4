import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Window 2.15
import JolTypes 1.0

ApplicationWindow {
    id: rootTelemetry

    title: Qt.application.name + " v" + Qt.application.version
           + (Jol.run.mainData.isOpen ? " - " + Jol.run.name : "")
    minimumWidth: Screen.width / 2
    minimumHeight: Screen.height / 2
    visible: true
    visibility: Window.FullScreen

    MessageDialog {
        id: messageDialog
        title: Qt.application.name
        text: "Error"
    }

    Connections {
        target: Jol
        function onShowMessageDialog(message, icon) {
            messageDialog.text = message
            messageDialog.icon = icon
            messageDialog.open()
        }
    }
}
