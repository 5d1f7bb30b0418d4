import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0

LabeledTextField {
    id: row

    property double tfValue

    textField.validator: UiLogic.doubleValidator_3Digits

    // The field shows the value, except while the user is typing in it.
    Binding {
        target: row.textField
        property: "text"
        value: "" + row.tfValue
        when: !row.textField.activeFocus
        restoreMode: Binding.RestoreNone
    }

    // Edits count only while the field has the focus.
    Connections {
        target: row.textField
        function onTextEdited() {
            if (row.textField.activeFocus)
                row.tfValue = row.valueOf(row.textField.text)
        }
    }

    function valueOf(text) {
        if (text === "")
            return 0
        if (text === "-")
            return -0
        return parseFloat(text)
    }
}
