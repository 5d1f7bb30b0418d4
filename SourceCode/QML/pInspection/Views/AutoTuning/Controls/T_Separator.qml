import QtQuick 2.15
import JolTypes 1.0

// The rule between two rows of the tuning advice.
Rectangle {
    width: 0.65 * UiSettings.screenWidth
    height: UiSettings.lowerDensityScreen ? 1 : 2
    color: Palette.grey
}
