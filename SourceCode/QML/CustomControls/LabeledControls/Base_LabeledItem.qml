import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Basics"

// A form row: the label on the left half, a value or an input on the right half.
Row {
    id: row

    property string labelTxt
    property color labelColor: Palette.foreground
    property alias label: label
    property bool fullWidth: false

    width: parent ? parent.width : 0
    height: 1.5 * oneLine.implicitHeight
    Layout.fillWidth: true
    spacing: 0

    C_Text {
        id: label
        width: row.width / 2
        height: row.height
        leftPadding: 2 * UiSettings.spacing
        verticalAlignment: Text.AlignVCenter
        text: row.labelTxt
        color: row.labelColor
        font.bold: true
        // A label longer than its half goes to two lines and shrinks rather than lose its end.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
        elide: Text.ElideRight
        clip: true
    }
    // The height of one line of the label's font: the row is one and a half of them.
    Text {
        id: oneLine
        visible: false
        width: 0
        font: label.font
        text: "Xg"
    }
}
