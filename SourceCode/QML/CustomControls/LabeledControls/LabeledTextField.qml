import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Base_LabeledItem {
    id: row

    property alias textField: textField
    property alias txtValue: textField.text
    property string tfTooltip

    C_TextField {
        id: textField
        width: row.width / 2 - UiSettings.spacing
        height: row.height
        fontSize: 13
        // The row is only one and a half lines high: the default paddings would cut the text.
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        placeholderText: row.labelTxt
        tooltipTxt: row.tfTooltip
    }
}
