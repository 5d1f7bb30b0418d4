import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// A caption line inside a legend group ("Accelerometer", "Gyroscope").
Item {
    id: title

    property alias text: label.text
    property alias label: label

    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + 4
    height: implicitHeight

    C_Text {
        id: label
        x: UiSettings.spacing
        width: Math.max(0, title.width - 2 * x)
        anchors.verticalCenter: parent.verticalCenter
        fontSize: 13
        font.italic: true
        color: Palette.accent
        elide: Text.ElideRight
    }
}
