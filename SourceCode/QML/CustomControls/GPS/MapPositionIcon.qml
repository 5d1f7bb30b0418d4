import QtQuick 2.15
import QtLocation 5.15
import "../Advanced"

MapQuickItem {
    id: item

    property string icon
    // The point of the icon that stands on the coordinate, as fractions of its width and height
    // (a flag stands on the foot of its pole).
    property point foot: Qt.point(0.5, 0.5)

    anchorPoint.x: image.width * foot.x
    anchorPoint.y: image.height * foot.y

    sourceItem: ColouredImage {
        id: image
        width: 32
        height: 32
        source: item.icon !== "" ? toSvg(item.icon) : ""
    }
}
