import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Advanced"

// A page button of the settings window, member of its button group settingsBtnGroup.
ToolButtonWithIcon {
    height: Math.max(0.7 * UiSettings.unitHeight, 20)
    idleClr: Palette.secondBackground
    checkable: true
    fontSize: 14
    ButtonGroup.group: typeof settingsBtnGroup !== "undefined" ? settingsBtnGroup : null
}
