import QtQuick 2.15
import QtGraphicalEffects 1.15
import JolTypes 1.0

// An icon recoloured over its whole shape. The software scene graph draws no shader effects:
// there the icon keeps its own colours.
Image {
    id: image

    property color color: Palette.foreground

    function toSvg(name) {
        return UiSettings.iconsPath + name + ".svg"
    }

    fillMode: Image.PreserveAspectFit
    smooth: true
    sourceSize.width: width > 0 ? width : undefined
    sourceSize.height: height > 0 ? height : undefined

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.smooth: true
    layer.effect: ColorOverlay {
        color: image.color
    }
}
