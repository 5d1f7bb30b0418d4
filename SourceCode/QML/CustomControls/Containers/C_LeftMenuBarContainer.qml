import QtQuick 2.15
import JolTypes 1.0
import "../Advanced"

Rectangle {
    id: container

    color: Palette.secondBackground
    clip: true
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.smooth: true
    layer.effect: RoundedMask {
        target: container
        radius: UiSettings.radiusH
    }
}
