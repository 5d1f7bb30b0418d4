import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Animations"
import "../Advanced"

CheckBox {
    id: control

    hoverEnabled: true

    indicator: Rectangle {
        implicitWidth: 22
        implicitHeight: 22
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 5
        border.width: 2
        border.color: Palette.accent
        color: control.checkState !== Qt.Unchecked ? Palette.accent : Palette.none
        opacity: control.enabled ? 1 : 0.4

        ColouredImage {
            anchors.fill: parent
            anchors.margins: 2
            source: toSvg("check")
            opacity: control.checkState !== Qt.Unchecked ? 1 : 0
            OpacityAnimationBehavior on opacity {}
        }
    }

    contentItem: C_Text {
        text: control.text
        leftPadding: control.indicator.width + UiSettings.spacing
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.4
    }
}
