import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls/Basics"

// A form row with a text field whose label names the value's unit.
Row {
    id: row

    property string labelTxt
    property string unit: "mm"
    property color labelColor: Palette.foreground
    property alias label: label
    property alias textField: field

    width: parent ? parent.width : 0
    height: 1.5 * label.implicitHeight
    Layout.fillWidth: true

    Row {
        width: row.width / 2
        height: row.height
        clip: true

        C_Text {
            id: label
            height: row.height
            leftPadding: 2 * UiSettings.spacing
            verticalAlignment: Text.AlignVCenter
            text: row.labelTxt
            color: row.labelColor
            font.bold: true
        }
        C_Text {
            height: row.height
            verticalAlignment: Text.AlignVCenter
            text: " (" + row.unit + ")"
            color: row.labelColor
            font.bold: true
        }
    }

    C_TextField {
        id: field
        width: row.width / 2 - UiSettings.spacing
        height: row.height
        fontSize: 13
        // The row is only one and a half lines high: the default paddings would cut the text.
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        placeholderText: label.text
    }
}
