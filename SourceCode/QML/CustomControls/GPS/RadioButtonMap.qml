import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Advanced"

// An icon-only choice.
RadioButton {
    id: control

    property string btnIcon: ""

    hoverEnabled: true
    indicator: null

    contentItem: Item {
        implicitWidth: icon.width
        implicitHeight: icon.height

        ColouredImage {
            id: icon
            anchors.centerIn: parent
            width: 0.6 * UiSettings.unitHeight
            height: width
            source: control.btnIcon !== "" ? toSvg(control.btnIcon) : ""
            color: (control.checked || control.pressed) ? Palette.background : Palette.foreground
        }
    }

    background: Rectangle {
        color: (control.checked || control.pressed) ? Palette.accent
             : control.hovered ? Palette.grey : Palette.background
    }

    C_ToolTip {
        text: control.text
        visible: control.hovered && text !== ""
        delay: 100
    }
}
