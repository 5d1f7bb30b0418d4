import QtQuick 2.15
import QtQuick.Controls 2.15

Flickable {
    id: flickable

    contentWidth: width
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    ScrollBar.vertical: ScrollBar {
        policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
}
