import QtQuick 2.15
import JolTypes 1.0

Rectangle {
    radius: UiSettings.radiusH
    color: Palette.contentBackground
    clip: true
}
