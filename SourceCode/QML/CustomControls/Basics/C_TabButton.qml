import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

TabButton {
    id: control

    property bool textAlignLeft: false

    clip: true
    rightPadding: 1
    hoverEnabled: true

    contentItem: C_Text {
        id: label
        text: control.text
        capitalization: Font.Capitalize
        leftPadding: UiSettings.spacing
        rightPadding: UiSettings.spacing
        horizontalAlignment: control.textAlignLeft ? Text.AlignLeft : Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.checked ? Palette.background : Palette.foreground
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.3
    }

    background: Rectangle {
        color: control.checked ? Palette.accent : (control.hovered ? Palette.grey : Palette.background)
    }

    C_ToolTip {
        text: control.text
        capitalization: Font.Capitalize
        visible: control.hovered
                 && fullText.advanceWidth + 3.5 * UiSettings.spacing > label.width
        delay: 100
    }

    TextMetrics {
        id: fullText
        font: label.font
        text: control.text
    }
}
