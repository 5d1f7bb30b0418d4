import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Basics"

Item {
    id: item

    property string text
    property alias mainRunSection: mainPicker
    property alias compRunSection: compPicker

    Layout.fillWidth: true
    width: parent ? parent.width : 0
    height: 0.8 * UiSettings.unitHeight

    C_Text {
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 2 * UiSettings.spacing
        width: parent.width - pickers.width
        text: item.text
        elide: Text.ElideRight
    }

    Row {
        id: pickers
        anchors.right: parent.right
        height: parent.height
        spacing: UiSettings.spacing

        ToolButtonColorPicker {
            id: mainPicker
            tooltipText: qsTr("Main Run") + " - " + item.text
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Palette.background
        }
        ToolButtonColorPicker {
            id: compPicker
            tooltipText: qsTr("Comparison Run") + " - " + item.text
        }
    }
}
