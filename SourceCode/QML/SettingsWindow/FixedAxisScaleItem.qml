import QtQuick 2.15
import JolTypes 1.0
import "../CustomControls/Basics"

// One custom axis scale: a switch and the two bounds. A bound is taken when its editing ends
// with a number; one outside its side of zero or beyond the limit becomes the limit.
Column {
    id: item

    property real lowestMin
    property real highestMax
    property string enabledProperty
    property string minProperty
    property string maxProperty
    property alias checkBox: checkBox
    property alias maxField: maxField
    property alias minField: minField

    function clampedMax(n) {
        return (n >= 0 && n <= highestMax) ? n : highestMax
    }
    function clampedMin(n) {
        return (n >= lowestMin && n <= 0) ? n : lowestMin
    }

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    C_CheckBox {
        id: checkBox
        text: qsTr("Enable custom axis scale")
        checked: JolSettings[item.enabledProperty] === true
        onToggled: JolSettings[item.enabledProperty] = checked
    }

    Row {
        width: parent.width
        spacing: UiSettings.spacing

        Column {
            width: parent.width / 2
            spacing: UiSettings.spacing

            C_TextField {
                id: maxField
                width: parent.width
                enabled: checkBox.checked
                placeholderText: qsTr("Max value")
                validator: UiLogic.doubleValidator
                text: "" + JolSettings[item.maxProperty]
                onEditingFinished: {
                    JolSettings[item.maxProperty] = item.clampedMax(parseFloat(text))
                    text = Qt.binding(function () { return "" + JolSettings[item.maxProperty] })
                }
            }
            C_TextField {
                id: minField
                width: parent.width
                enabled: checkBox.checked
                placeholderText: qsTr("Min value")
                validator: UiLogic.doubleValidator
                text: "" + JolSettings[item.minProperty]
                onEditingFinished: {
                    JolSettings[item.minProperty] = item.clampedMin(parseFloat(text))
                    text = Qt.binding(function () { return "" + JolSettings[item.minProperty] })
                }
            }
        }

        Column {
            width: parent.width / 2 - parent.spacing
            spacing: UiSettings.spacing

            C_Text {
                height: maxField.height
                verticalAlignment: Text.AlignVCenter
                font.italic: true
                fontSize: 13
                text: "(" + qsTr("Max value") + " : " + item.highestMax + ")"
            }
            C_Text {
                height: minField.height
                verticalAlignment: Text.AlignVCenter
                font.italic: true
                fontSize: 13
                text: "(" + qsTr("Min value") + " : " + item.lowestMin + ")"
            }
        }
    }
}
