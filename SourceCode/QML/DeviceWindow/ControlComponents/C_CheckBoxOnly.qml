import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../CustomControls/Advanced"
import "../../CustomControls/Animations"

// A check box without text: a rounded square with a tick, or a bar when partly checked.
CheckBox {
    id: control

    padding: 0
    spacing: 0
    hoverEnabled: true

    indicator: Rectangle {
        implicitWidth: 26
        implicitHeight: 26
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 5
        border.width: 2
        border.color: Palette.accent
        color: control.checkState === Qt.Unchecked ? Palette.none : Palette.accent
        opacity: control.enabled ? 1 : 0.4

        HoverColorAnimationBehavior on color {}

        ColouredImage {
            anchors.fill: parent
            anchors.margins: 2
            source: UiSettings.iconsPath + (control.checked ? "check" : "minus") + ".svg"
            color: Palette.background
            opacity: control.checkState === Qt.Unchecked ? 0 : 1

            OpacityAnimationBehavior on opacity {}
        }
    }

    contentItem: Item {}
}
