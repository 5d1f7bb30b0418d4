import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// A thin separating line, centred under the parent.
Rectangle {
    width: parent ? 0.9 * parent.width : 0
    height: 1
    x: parent ? (parent.width - width) / 2 : 0
    Layout.alignment: Qt.AlignHCenter
    color: Palette.foreground
    opacity: 0.4
}
