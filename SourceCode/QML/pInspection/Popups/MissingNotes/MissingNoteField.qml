import QtQuick 2.15
import "../../../CustomControls/LabeledControls"

// One value of the missing-notes map (form is the pop-up); it writes only while shown.
LabeledTextField_Double {
    id: field

    property string key
    property var form

    objectName: "missing_" + key

    Connections {
        target: field.form
        function onRefill() {
            field.tfValue = field.form.valueOf(field.key)
            // Also when the field kept the focus from the last opening.
            field.textField.text = "" + field.tfValue
        }
    }
    onTfValueChanged: {
        if (field.visible && field.textField.activeFocus)
            field.form.missingData[field.key] = field.tfValue
    }
}
