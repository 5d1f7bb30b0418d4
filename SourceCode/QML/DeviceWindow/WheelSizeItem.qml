import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/LabeledControls"
import "ControlComponents"

// A wheel size in inches: one of the usual sizes, or a custom one typed in.
Column {
    id: item

    property string labelTxt: qsTr("Wheel size")
    // The section's stored size, as text.
    property string wheelSize
    readonly property bool customSizeVisible: customField.visible
    property var validator: null
    property alias comboBox: sizeBox.comboBox
    property alias customField: customField

    readonly property var presets: [29, 27.5, 26, 21, 19]
    readonly property int customIndex: presets.length

    signal comboBoxActivated(int currentIdx, double currentValue)
    signal customSizeFocusChanged(double value)

    function presetIndex(text) {
        var i = presets.indexOf(parseFloat(text))
        return i < 0 ? customIndex : i
    }

    width: parent ? parent.width : 0
    spacing: 5

    LabeledComboBox {
        id: sizeBox
        labelTxt: item.labelTxt + (comboBox.currentIndex === item.customIndex ? "" : " (in)")
        labelColor: Palette.accent
        comboBox.model: ["29", "27.5", "26", "21", "19", qsTr("Custom")]
        comboBox.onActivated: item.comboBoxActivated(index, index < item.customIndex ? item.presets[index] : 0)
    }

    // The choice follows the stored size, also after the user's own choice stored it.
    Binding {
        target: sizeBox.comboBox
        property: "currentIndex"
        value: item.presetIndex(item.wheelSize)
        restoreMode: Binding.RestoreNone
    }

    LabeledTextField_Unit {
        id: customField
        x: 5 * UiSettings.spacing
        width: item.width - x
        visible: sizeBox.comboBox.currentIndex === item.customIndex
        labelTxt: qsTr("Custom wheel size")
        labelColor: Palette.accent
        textField.validator: item.validator
        readonly property TypedTextKeeper keeper: TypedTextKeeper {
            input: customField.textField
            shown: item.wheelSize
            commitOnFocusIn: true
            onCommitted: item.customSizeFocusChanged(parseFloat(text))
        }
    }
}
