import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

C_Button {
    id: control

    // Percent done; 0 means no work in progress.
    property double progressValue: 0

    readonly property bool inProgress: progressValue !== 0

    textColor: (control.pressed || control.hovered || inProgress) ? Palette.background : Palette.foreground

    contentItem: C_Text {
        text: control.text
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: (!control.enabled && !control.inProgress) ? 0.6 : 1
    }

    background: Rectangle {
        id: track
        color: (control.hovered || control.inProgress) ? Qt.lighter(Palette.grey, 1.5) : Palette.grey
        radius: UiSettings.radiusL
        opacity: (!control.enabled && !control.inProgress) ? 0.6 : 1

        // The bar is the left part of an accent copy of the rounded track.
        Item {
            width: track.width * Math.max(0, Math.min(control.progressValue, 100)) / 100
            height: track.height
            clip: true

            Rectangle {
                width: track.width
                height: track.height
                radius: track.radius
                color: Palette.accent
            }
        }
    }
}
