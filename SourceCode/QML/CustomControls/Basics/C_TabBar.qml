import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Advanced"

TabBar {
    id: control

    Layout.fillWidth: true

    background: Rectangle {
        color: Palette.secondBackground
    }

    // The whole bar, tabs included, is clipped to rounded corners.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: RoundedMask {
        target: control
        radius: UiSettings.spacing
    }
}
