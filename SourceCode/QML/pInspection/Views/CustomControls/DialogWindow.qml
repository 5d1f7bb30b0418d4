import QtQuick 2.15
import QtQuick.Window 2.15
import JolTypes 1.0

// A separate window for an enlarged chart: hidden until open() is called, and brought back
// to its set size and centred on the first screen every time it is shown or hidden, so a
// window the user moved or resized opens in its place again.
Window {
    id: dialog

    property string winTitle: ""
    property real winWidth: 0.8 * UiSettings.screenWidth
    property real winHeight: 0.8 * UiSettings.screenHeight
    property color bgColor: Palette.secondBackground

    readonly property var _screen: Qt.application.screens[0]

    function open() {
        visible = true
    }

    function _place() {
        width = winWidth
        height = winHeight
        x = (_screen ? _screen.virtualX : 0) + Math.round((UiSettings.screenWidth - width) / 2)
        y = (_screen ? _screen.virtualY : 0) + Math.round((UiSettings.screenHeight - height) / 2)
    }

    title: winTitle !== "" ? UiSettings.appName + " - " + winTitle : UiSettings.appName
    color: bgColor
    visible: false

    onVisibleChanged: _place()

    // Esc closes the window, as its close button does.
    Shortcut {
        sequence: StandardKey.Cancel
        context: Qt.WindowShortcut
        enabled: dialog.visible
        onActivated: dialog.close()
    }
}
