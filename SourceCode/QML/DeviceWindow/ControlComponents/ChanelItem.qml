import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../CustomControls/Basics"

// A centred caption of a channel column; a hidden one leaves no gap in its row.
Item {
    id: item

    property alias text: label.text

    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    implicitHeight: visible ? 1.2 * label.implicitHeight : 0

    C_Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, item.width)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
