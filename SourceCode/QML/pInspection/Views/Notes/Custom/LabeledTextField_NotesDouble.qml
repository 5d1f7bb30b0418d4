import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0

// A notes field holding a number with up to three digits and two decimals. sourceValue is the
// stored value; tfValue follows it, and the user's typing while the field has the focus.
LabeledTextField_Notes {
    id: field

    property double sourceValue
    property double tfValue

    onSourceValueChanged: tfValue = sourceValue
    Component.onCompleted: tfValue = sourceValue

    textField.validator: UiLogic.doubleValidator_3Digits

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
}
