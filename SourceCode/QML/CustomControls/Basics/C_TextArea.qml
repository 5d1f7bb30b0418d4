import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Animations"

TextArea {
    id: control

    hoverEnabled: true
    color: Palette.foreground
    placeholderTextColor: Palette.grey
    selectionColor: Palette.accent
    wrapMode: TextEdit.WordWrap
    selectByMouse: true
    textFormat: TextEdit.PlainText
    font.family: UiSettings.fontFamily
    font.pixelSize: 13 * UiSettings.fontSizeRatio

    HoverColorAnimationBehavior on color {}

    background: Rectangle {
        color: control.activeFocus ? Palette.secondBackground : Palette.none
        border.width: 1
        border.color: control.activeFocus ? Palette.accent : (control.hovered ? Palette.foreground : Palette.background)
        radius: UiSettings.radiusL

        HoverColorAnimationBehavior on color {}
        HoverColorAnimationBehavior on border.color {}
    }
}
