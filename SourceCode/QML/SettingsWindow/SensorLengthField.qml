import QtQuick 2.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/LabeledControls"

// The stroke of one travel sensor, in millimetres: up to three digits, written at each change
// that leaves the field non-empty.
Base_LabeledItem {
    id: field

    property string property_
    property alias textField: input

    objectName: "sensor_" + property_

    Item {
        width: field.width / 2 - UiSettings.spacing
        height: field.height

        C_TextField {
            id: input
            anchors.fill: parent
            rightPadding: unit.width + 2 * UiSettings.spacing
            fontSize: 13
            placeholderText: field.labelTxt
            validator: UiLogic.intValidator
            text: "" + JolSettings[field.property_]
            onTextEdited: {
                if (text !== "")
                    JolSettings[field.property_] = parseInt(text)
            }
        }
        C_Text {
            id: unit
            anchors.right: parent.right
            anchors.rightMargin: UiSettings.spacing
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: "mm"
            opacity: 0.7
        }
    }
}
