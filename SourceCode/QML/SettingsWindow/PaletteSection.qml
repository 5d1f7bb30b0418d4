import QtQuick 2.15
import JolTypes 1.0
import "../CustomControls/Settings"

// A section of colour rows. A row is {label, role, when, single}: shown when any chart
// visibility flag named in "when" is set (always when empty); a single row has no comparison
// twin.
SectionTitle_PaletteSettings {
    id: section

    property var rows: []
    property var when: []

    function anyFlag(flags) {
        if (!flags || flags.length === 0)
            return true
        for (var i = 0; i < flags.length; ++i) {
            if (ChartsVisibMgr[flags[i]] === true)
                return true
        }
        return false
    }

    width: parent ? parent.width : 0
    visible: anyFlag(when)

    contentItem: Column {
        spacing: 2

        Repeater {
            model: section.rows

            Loader {
                width: parent.width
                visible: section.anyFlag(modelData.when)
                sourceComponent: modelData.single ? singleRow : twinRow

                Component {
                    id: twinRow
                    ToolButtonColorPickerItem {
                        objectName: "paletteRow_" + modelData.role
                        text: modelData.label
                        mainRunSection.pickerColor: Palette[modelData.role]
                        mainRunSection.onColorChoosed: Palette[modelData.role] = clr
                        mainRunSection.onResetColor: Palette[modelData.role + "_clrReset"]()
                        compRunSection.pickerColor: Palette["comp_" + modelData.role]
                        compRunSection.onColorChoosed: Palette["comp_" + modelData.role] = clr
                        compRunSection.onResetColor: Palette["comp_" + modelData.role + "_clrReset"]()
                    }
                }
                Component {
                    id: singleRow
                    SimpleColorPickerItem {
                        objectName: "paletteRow_" + modelData.role
                        text: modelData.label
                        colorPickerTool.pickerColor: Palette[modelData.role]
                        colorPickerTool.onColorChoosed: Palette[modelData.role] = clr
                        colorPickerTool.onResetColor: Palette[modelData.role + "_clrReset"]()
                    }
                }
            }
        }
    }
}
