import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

Rectangle {
    width: 1
    height: parent ? parent.height : 0
    Layout.fillHeight: true
    color: Palette.background
}
