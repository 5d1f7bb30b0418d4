import QtQuick 2.15
import JolTypes 1.0
import "../Basics"
import "../Containers"

// While comparing (isCompView of the enclosing view), the right half of the title bar names
// the two runs in their colours.
TitledPanel {
    id: panel

    property bool isComparison: typeof isCompView !== "undefined" ? isCompView : false

    centeredTitle: !isComparison

    Row {
        visible: panel.isComparison
        parent: panel.headerRect
        x: parent.width / 2
        width: parent.width / 2
        height: parent.height

        C_Text {
            width: (parent.width - 1) / 2
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Run") + " 1"
            color: Palette.run1
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Palette.secondBackground
        }
        C_Text {
            width: (parent.width - 1) / 2
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Run") + " 2"
            color: Palette.run2
        }
    }
}
