import QtQuick 2.15
import "../../CustomControls/Basics"

// A centred, wrapped remark inside a panel.
Item {
    id: note

    property alias text: label.text
    property bool txtItalic: true

    width: parent ? parent.width : 0
    height: label.height + 10

    C_Text {
        id: label
        anchors.centerIn: parent
        width: note.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.italic: note.txtItalic
    }
}
