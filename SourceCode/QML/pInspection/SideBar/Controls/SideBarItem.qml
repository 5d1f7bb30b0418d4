import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../../CustomControls"
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Basics"

// An entry of the side bar: icon and label. With the bar collapsed only the icon shows, and a
// tooltip gives the label at once.
ToolButtonWithIcon {
    id: item

    readonly property int closedWidth: UiSettings.unitHeight
    property string collapsedTooltipText: text

    height: closedWidth
    idleClr: Palette.secondBackground
    // The label's own tooltip, only while the label is shown and cut.
    tooltip.visible: item.hovered && item.labelText.truncated && !UiSettings.leftBarCollapsed

    C_ToolTip {
        id: collapsedTip
        text: item.collapsedTooltipText
        visible: UiSettings.leftBarCollapsed && item.hovered && text !== ""
        delay: 0
        x: item.width + UiSettings.spacing
        y: (item.height - height) / 2
        capitalization: Font.Capitalize
        contentItem: C_Text {
            text: collapsedTip.text
            fontSize: 15
            capitalization: Font.Capitalize
        }
        background: Rectangle {
            color: Qt.rgba(Palette.secondBackground.r, Palette.secondBackground.g, Palette.secondBackground.b, 0.9)
            radius: UiSettings.radiusL
            border.width: 1
            border.color: Palette.foreground
        }
    }
}
