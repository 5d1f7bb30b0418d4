import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Basics"
import "../Animations"

CheckBox {
    id: control

    property color checkedColor: Palette.accent

    width: parent ? parent.width : implicitWidth
    hoverEnabled: true
    font.family: UiSettings.fontFamily
    font.pixelSize: 14 * UiSettings.fontSizeRatio

    indicator: Item {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: height
        height: control.height

        Rectangle {
            anchors.fill: parent
            anchors.margins: 5
            radius: width / 2
            color: control.checked ? control.checkedColor : "transparent"
            border.width: control.checked ? 0 : 1
            border.color: Palette.background
            HoverColorAnimationBehavior on color {}
        }
    }

    contentItem: C_Text {
        id: label
        text: control.text
        leftPadding: control.indicator.width + UiSettings.spacing
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        color: Palette.grey
        radius: UiSettings.radiusL
        opacity: control.hovered ? 1 : 0
        OpacityAnimationBehavior on opacity {}
    }

    C_ToolTip {
        text: control.text
        visible: control.hovered && label.truncated
        delay: 100
    }
}
