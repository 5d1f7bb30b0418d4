import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Basics"

Item {
    id: item

    property string text
    property alias colorPickerTool: picker

    Layout.fillWidth: true
    width: parent ? parent.width : 0
    height: 0.8 * UiSettings.unitHeight

    C_Text {
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 2 * UiSettings.spacing
        width: parent.width - pickerBox.width
        text: item.text
        elide: Text.ElideRight
    }

    Item {
        id: pickerBox
        anchors.right: parent.right
        height: parent.height
        width: 2 * height

        ToolButtonColorPicker {
            id: picker
            anchors.centerIn: parent
            tooltipText: item.text
        }
    }
}
