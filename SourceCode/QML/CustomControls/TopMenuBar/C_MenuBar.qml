import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Basics"
import "../Animations"

MenuBar {
    id: bar

    property color bgColor: Palette.secondBackground

    background: Rectangle {
        color: bar.bgColor
    }

    delegate: MenuBarItem {
        id: title

        implicitHeight: Math.max(25, UiSettings.unitHeight / 2, label.implicitHeight)

        contentItem: C_Text {
            id: label
            text: title.text
            fontSize: 12
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            opacity: title.enabled ? 1 : 0.3
        }

        background: Rectangle {
            color: title.highlighted ? Palette.background : bar.bgColor

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 2
                color: Palette.accent
                opacity: title.highlighted ? 1 : 0
                OpacityAnimationBehavior on opacity {}
            }
        }
    }
}
