import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Basics"
import "../Advanced"

MenuItem {
    id: entry

    property string svgIcon
    property string shortcut

    implicitHeight: 30
    opacity: entry.enabled ? 1 : 0.3

    indicator: Item {
        implicitWidth: 30
        implicitHeight: 30

        Rectangle {
            visible: entry.checkable
            anchors.centerIn: parent
            width: 20
            height: 20
            radius: UiSettings.radiusL
            border.width: 1
            border.color: entry.highlighted ? Palette.background : Palette.accent
            color: entry.checked ? Palette.accent : "transparent"

            ColouredImage {
                anchors.fill: parent
                visible: entry.checked
                source: toSvg("check")
                color: Palette.background
            }
        }

        ColouredImage {
            visible: !entry.checkable && entry.svgIcon !== ""
            anchors.centerIn: parent
            width: 20
            height: 20
            source: entry.svgIcon !== "" ? toSvg(entry.svgIcon) : ""
            color: entry.highlighted ? Palette.background : Palette.foreground
        }
    }

    contentItem: Item {
        implicitWidth: entry.indicator.width + label.implicitWidth
                       + (shortcutLabel.visible ? shortcutLabel.implicitWidth + 20 : 5)
        implicitHeight: 30

        C_Text {
            id: label
            x: entry.indicator.width - entry.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            fontSize: 13
            color: entry.highlighted ? Palette.background : Palette.foreground
        }

        C_Text {
            id: shortcutLabel
            visible: entry.shortcut !== ""
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            text: entry.shortcut
            fontSize: 12
            opacity: 0.7
            color: entry.highlighted ? Palette.background : Palette.foreground
        }
    }

    background: Rectangle {
        implicitHeight: 30
        color: entry.highlighted ? Palette.accent : "transparent"
        border.color: entry.highlighted ? Palette.contentBackground : "transparent"
    }

    // The shortcut works while the menu is closed, and only for an enabled entry.
    Shortcut {
        sequence: entry.shortcut
        context: Qt.ApplicationShortcut
        enabled: entry.enabled && entry.shortcut !== ""
        onActivated: {
            if (entry.checkable)
                entry.toggle()
            entry.triggered()
        }
    }
}
