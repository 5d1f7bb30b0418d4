import QtQuick 2.15
import QtQuick.Window 2.15
import JolTypes 1.0
import "../CustomControls/Basics"

// Placeholder of the device window until the device pages are built.
Window {
    title: UiSettings.appName + " - " + qsTr("Device")
    width: Math.max(UiSettings.screenWidth * 0.5, 800)
    height: Math.max(UiSettings.screenHeight * 0.6, 600)
    color: Palette.background
    visible: false

    C_Text {
        anchors.centerIn: parent
        text: qsTr("Device")
        fontSize: 24
        opacity: 0.5
    }
}
