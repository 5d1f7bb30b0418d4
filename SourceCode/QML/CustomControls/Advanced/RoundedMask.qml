import QtQuick 2.15
import QtGraphicalEffects 1.15

// Layer effect that clips an item, children included, to a rounded rectangle of its size.
// The software scene graph draws no shader effects, so users enable the layer only when
// GraphicsInfo reports another backend and fall back to a plain clip.
OpacityMask {
    id: mask

    property Item target
    property real radius: 0

    maskSource: Rectangle {
        width: mask.target ? mask.target.width : 0
        height: mask.target ? mask.target.height : 0
        radius: mask.radius
    }
}
