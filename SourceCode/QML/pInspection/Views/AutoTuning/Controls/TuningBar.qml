import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Animations"

// One grade of the tuning advice as five positions from -2 (left) to +2 (right), the middle
// one meaning no action. The position of the grade is filled in the colour of its distance
// from the middle; any other level (-3: not graded yet) fills none.
Item {
    id: bar

    property int level: -3
    property string leftLabel
    property string rightLabel

    // Circle i (0..4) stands for the grade i - 2.
    function circle(i) {
        return circles.itemAt(i)
    }
    function colorFor(grade) {
        switch (Math.abs(grade)) {
        case 0: return Palette.tuneOk
        case 1: return Palette.tuneMedium
        }
        return Palette.tuneHigh
    }

    width: 0.25 * UiSettings.screenWidth
    height: Math.max(110, 0.1 * UiSettings.screenHeight)

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: UiSettings.spacing

        Item {
            width: parent.width
            height: 30

            Rectangle {
                anchors.centerIn: parent
                width: 0.8 * parent.width
                height: 5
                color: Palette.grey
            }

            Repeater {
                id: circles
                model: 5

                Rectangle {
                    readonly property int grade: index - 2
                    readonly property bool filled: bar.level === grade

                    objectName: "tuningCircle" + index
                    x: (index + 0.5) * bar.width / 5 - width / 2
                    width: 30
                    height: 30
                    radius: width / 2
                    border.width: 2
                    border.color: Palette.grey
                    color: filled ? bar.colorFor(grade) : Palette.contentBackground
                    HoverColorAnimationBehavior on color {}
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(leftText.height, okText.height, rightText.height)

            C_Text {
                id: leftText
                width: 0.4 * parent.width
                leftPadding: UiSettings.spacing
                text: bar.leftLabel
                fontSize: 13
                wrapMode: Text.WordWrap
            }
            C_Text {
                id: okText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ok"
                fontSize: 13
            }
            C_Text {
                id: rightText
                anchors.right: parent.right
                width: 0.4 * parent.width
                rightPadding: UiSettings.spacing
                horizontalAlignment: Text.AlignRight
                text: bar.rightLabel
                fontSize: 13
                wrapMode: Text.WordWrap
            }
        }
    }
}
