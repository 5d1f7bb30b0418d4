import QtQuick 2.15
import JolTypes 1.0
import "../Advanced"

// A container whose children are clipped to its rounded shape.
C_Container {
    id: container

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.smooth: true
    layer.effect: RoundedMask {
        target: container
        radius: container.radius
    }
}
