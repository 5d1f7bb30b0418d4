import QtQuick 2.15
import JolTypes 1.0
import ".."
import "../Basics"
import "../Advanced"
import "../Animations"

C_MaskedContainer {
    id: panel

    default property alias columnChildren: column.data
    property string title
    property string tooltipTxt
    property alias tooltipItem: tip
    property bool collapsed: true
    property alias columnSpacing: column.spacing

    width: parent ? parent.width : 0
    height: headerRect.height + body.height

    Rectangle {
        id: headerRect
        width: parent.width
        height: 1.5 * titleText.height
        color: Palette.background
        radius: panel.radius

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height / 2
            color: parent.color
        }

        // A click anywhere on the bar, the title included, toggles the panel.
        MouseArea {
            anchors.fill: parent
            onClicked: panel.collapsed = !panel.collapsed
        }

        C_Text {
            id: titleText
            anchors.centerIn: parent
            text: panel.title
            fontSize: 16

            MouseArea {
                id: titleHover
                anchors.fill: parent
                hoverEnabled: true
                onClicked: panel.collapsed = !panel.collapsed
            }

            C_ToolTip {
                id: tip
                text: panel.tooltipTxt
                font.bold: false
                visible: titleHover.containsMouse && text !== ""
                delay: 100
            }
        }

        ColouredImage {
            visible: panel.tooltipTxt !== ""
            anchors.left: titleText.right
            anchors.leftMargin: UiSettings.spacing
            anchors.verticalCenter: parent.verticalCenter
            height: 0.6 * headerRect.height
            width: height
            source: toSvg("information")
        }

        ColouredImage {
            anchors.right: parent.right
            anchors.rightMargin: UiSettings.spacing
            anchors.verticalCenter: parent.verticalCenter
            height: 0.8 * headerRect.height
            width: height
            source: toSvg("expand_more")
            rotation: panel.collapsed ? 0 : 180
            WidthHeightAnimationBehavior on rotation {}
        }
    }

    Item {
        id: body
        anchors.top: headerRect.bottom
        width: parent.width
        height: panel.collapsed ? 0 : column.height
        clip: true

        WidthHeightAnimationBehavior on height {}

        Column {
            id: column
            width: parent.width
            topPadding: UiSettings.spacing
            bottomPadding: UiSettings.spacing
            spacing: UiSettings.spacing
        }
    }
}
