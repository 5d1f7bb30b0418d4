import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "Basics"

ToolTip {
    id: control

    property int capitalization: Font.MixedCase

    font.family: UiSettings.fontFamily
    font.pixelSize: 13 * UiSettings.fontSizeRatio

    contentItem: C_Text {
        text: control.text
        fontSize: 13
        capitalization: control.capitalization
        wrapMode: Text.WordWrap
    }

    background: Rectangle {
        color: Palette.secondBackground
        radius: UiSettings.radiusL
        border.width: 1
        border.color: Palette.accent
    }
}
