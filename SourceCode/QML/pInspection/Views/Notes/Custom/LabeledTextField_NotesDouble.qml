import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0
import "../../../../CustomControls"

// A notes field holding a number with up to three digits and two decimals. sourceValue is the
// stored value; tfValue follows it, and the user's typing while the field has the focus.
LabeledTextField_Notes {
    id: field

    property double sourceValue
    property double tfValue
    // A value the suspension calculations need: once set, it cannot be emptied or set to 0.
    property bool required: false
    // The last character the field did not take, shown for a while.
    property string refusedInput
    property bool refusedInputShown: false

    onSourceValueChanged: tfValue = sourceValue
    Component.onCompleted: tfValue = sourceValue

    textField.validator: UiLogic.doubleValidator_3Digits

    refusal: required && sourceValue !== 0 && (textField.text === "" || Number(textField.text) === 0)
             ? qsTr("%1 needs a value greater than 0.").arg(labelTxt) : ""

    Binding {
        target: field.textField
        property: "text"
        value: "" + field.tfValue
        when: !field.textField.activeFocus
        restoreMode: Binding.RestoreNone
    }

    Connections {
        target: field.textField
        function onTextChanged() {
            if (field.textField.activeFocus)
                field.tfValue = field.textField.text === "" ? 0 : parseFloat(field.textField.text)
        }
    }

    // A digit too many is not taken: the user is told at once, not left with another number.
    onInputRefused: {
        refusedInput = typed
        refusedInputShown = true
        refusedInputTimer.restart()
    }
    Timer {
        id: refusedInputTimer
        interval: 4000
        onTriggered: field.refusedInputShown = false
    }
    C_ToolTip {
        parent: field.textField
        visible: field.refusedInputShown && field.textField.activeFocus
        text: field.refusedInput === ""
              ? qsTr("%1 takes up to three digits and two decimals: the text was not taken.").arg(field.labelTxt)
              : qsTr("%1 takes up to three digits and two decimals: \"%2\" was not taken.").arg(field.labelTxt).arg(field.refusedInput)
    }
}
