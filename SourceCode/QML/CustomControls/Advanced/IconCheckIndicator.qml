import QtQuick 2.15
import JolTypes 1.0

// Indicator shared by the icon check and radio buttons: a rounded square, filled while
// checked, holding the icon.
Item {
    id: indicator

    property var control
    property bool checked: false
    property string icon: ""

    x: control.leftPadding
    y: (control.height - height) / 2
    width: height
    height: control.height
    opacity: control.enabled ? 1 : 0.4

    Rectangle {
        id: square
        anchors.fill: parent
        anchors.margins: 5
        radius: height / 4
        color: indicator.checked && indicator.control.enabled ? Palette.accent : Palette.none

        ColouredImage {
            anchors.fill: parent
            anchors.margins: 3
            source: indicator.icon !== "" ? toSvg(indicator.icon) : ""
            color: indicator.checked ? Palette.background : Palette.foreground
        }
    }
}
