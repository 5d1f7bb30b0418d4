import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// One line of the delta panel: a bold run name and its figure in a rounded box.
Item {
    id: line

    property alias name: nameText.text
    property alias nameColor: nameText.color
    property alias value: valueText.text
    property alias valueColor: valueText.color
    property alias boxColor: box.color
    property alias valueBox: box

    width: parent ? parent.width : implicitWidth
    implicitHeight: 1.8 * nameText.implicitHeight

    C_Text {
        id: nameText
        width: 0.7 * line.width
        height: line.height
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        font.bold: true
    }

    Rectangle {
        id: box
        anchors.left: nameText.right
        anchors.right: line.right
        height: line.height
        radius: UiSettings.radiusH

        C_Text {
            id: valueText
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // A figure shrinks to its box rather than lose its end.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }
}
