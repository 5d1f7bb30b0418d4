import QtQuick 2.15
import JolTypes 1.0

// Every label of the interface. Texts may come from run files or the unit, so they are shown
// as plain text unless a control asks for rich text itself.
Text {
    property int fontSize: 14
    property int capitalization: Font.MixedCase

    color: Palette.foreground
    font.family: UiSettings.fontFamily
    font.pixelSize: fontSize * UiSettings.fontSizeRatio
    font.capitalization: capitalization
    textFormat: Text.PlainText
}
