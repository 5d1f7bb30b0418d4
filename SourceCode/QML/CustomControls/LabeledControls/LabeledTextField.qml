import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Base_LabeledItem {
    id: row

    property alias textField: textField
    property alias txtValue: textField.text
    property string tfTooltip

    // A character typed (or text pasted) that the field's validator did not take: the text
    // stayed as it was, and the row can say so.
    signal inputRefused(string typed)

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

        // The validator refuses a key without a word: the text before the key is kept, and a
        // key that changed nothing was refused.
        property string textBeforeKey
        property string keyTyped

        Keys.onPressed: {
            var printable = event.text.length > 0 && event.text.charCodeAt(0) >= 32
            keyTyped = !validator ? "" : event.matches(StandardKey.Paste) ? "paste" : printable ? event.text : ""
            textBeforeKey = text
        }
        Keys.onReleased: {
            if (keyTyped !== "" && !event.isAutoRepeat && !readOnly && text === textBeforeKey)
                row.inputRefused(keyTyped === "paste" ? "" : keyTyped)
            keyTyped = ""
        }
    }
}
