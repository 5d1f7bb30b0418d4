import QtQuick 2.15
import JolTypes 1.0

// Horizontal rule inside a titled panel.
Rectangle {
    x: parent ? (parent.width - width) / 2 : 0
    width: parent ? parent.width - 20 : 0
    height: UiSettings.lowerDensityScreen ? 1 : 2
    color: Palette.background
}
