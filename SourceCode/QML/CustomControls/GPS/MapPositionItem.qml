import QtQuick 2.15
import QtLocation 5.15
import JolTypes 1.0

MapQuickItem {
    id: item

    property color color

    anchorPoint.x: marker.width / 2
    anchorPoint.y: marker.height / 2

    sourceItem: Rectangle {
        id: marker
        width: 20
        height: 20
        radius: 10
        color: item.color
        border.width: 2
        border.color: Palette.mapItemBorder
    }
}
