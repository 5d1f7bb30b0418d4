import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

TitledPanel_Settings {
    id: panel

    property bool showHeaderHint: true

    Rectangle {
        visible: panel.showHeaderHint
        anchors.right: parent.right
        anchors.rightMargin: UiSettings.spacing
        height: panel.titleRect.height
        width: captions.width
        color: Palette.background
        radius: UiSettings.radiusL

        Row {
            id: captions
            height: parent.height

            C_Text {
                width: 1.6 * UiSettings.unitHeight
                height: parent.height
                text: qsTr("Main run")
                fontSize: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }
            Rectangle {
                width: 1
                height: parent.height
                color: Palette.secondBackground
            }
            C_Text {
                width: 1.6 * UiSettings.unitHeight
                height: parent.height
                text: qsTr("Comparison run")
                fontSize: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}
