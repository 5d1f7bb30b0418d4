import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

MenuSeparator {
    padding: 10
    topPadding: 5
    bottomPadding: 5

    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: Palette.grey
    }
}
