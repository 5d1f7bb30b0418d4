import QtQuick 2.15
import QtLocation 5.15
import "../Advanced"

MapQuickItem {
    id: item

    property string icon

    anchorPoint.x: image.width / 2
    anchorPoint.y: image.height / 2

    sourceItem: ColouredImage {
        id: image
        width: 32
        height: 32
        source: item.icon !== "" ? toSvg(item.icon) : ""
    }
}
