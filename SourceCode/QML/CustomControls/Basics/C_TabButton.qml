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
    // The title on one line: the label may wrap, so its own size would depend on the tab's.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            Math.ceil(fullText.advanceWidth) + 2 * UiSettings.spacing + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, Math.ceil(lineMetrics.height) + 12)
    // The whole height for the label, which takes two lines when its title needs them.
    topPadding: 1
    bottomPadding: 1

    contentItem: C_Text {
        id: label
        text: control.text
        capitalization: Font.Capitalize
        leftPadding: UiSettings.spacing
        rightPadding: UiSettings.spacing
        horizontalAlignment: control.textAlignLeft ? Text.AlignLeft : Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.checked ? Palette.background : Palette.foreground
        // A title longer than its tab goes to two lines and shrinks rather than lose its end.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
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

    FontMetrics {
        id: lineMetrics
        font: label.font
    }

    TextMetrics {
        id: fullText
        font: label.font
        text: control.text
    }
}
