import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

TextField {
    id: control

    property string tooltipTxt: ""
    property int capitalization: Font.MixedCase
    property double fontSize: 14

    hoverEnabled: true
    selectByMouse: true
    // Forms give the field the height of one label line and a half: the style's own padding
    // would leave less than a line for the text and cut it. The text is centred in the field.
    topPadding: 2
    bottomPadding: 2
    leftPadding: UiSettings.spacing
    verticalAlignment: TextInput.AlignVCenter
    // A report page's picture shows its values readable, in the text colour, though disabled.
    readonly property bool inReportPicture: typeof reportPicture !== "undefined" && reportPicture === true

    color: control.enabled || inReportPicture ? Palette.foreground : Qt.darker(Palette.foreground, 2.5)
    placeholderTextColor: Qt.darker(Palette.foreground, 2.5)
    selectionColor: Palette.accent
    font.family: UiSettings.fontFamily
    font.pixelSize: fontSize * UiSettings.fontSizeRatio
    font.capitalization: capitalization

    background: Rectangle {
        color: control.activeFocus ? Palette.secondBackground : Palette.none
        border.width: 1
        border.color: !control.enabled ? Palette.grey
                    : control.activeFocus ? Palette.accent
                    : control.hovered ? Palette.foreground : Palette.background
        radius: UiSettings.radiusL
    }

    C_ToolTip {
        text: control.tooltipTxt
        visible: control.hovered && text !== ""
        delay: 100
    }
}
