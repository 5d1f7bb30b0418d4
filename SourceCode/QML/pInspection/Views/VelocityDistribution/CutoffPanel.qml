import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"
import "../../../CustomControls/Containers"
import "../../../CustomControls/LabeledControls"

// The "High/low speed cutoff" panel: compression and rebound cutoffs of the front and the rear
// (UiLogic.vDistCutoff 0 to 3) written on every change of a field; "Apply" draws them,
// "Reset" clears them. With `negateRebound` a rebound cutoff is always negative: what is typed
// is stored as -|value|, and the field shows that on every focus change. Showing the stored
// values stores nothing: the page's panel and the dialog's, which keeps a rebound as typed,
// both show what the other stored, and the lines take the values as stored.
CollapsibleTitledPanel {
    id: panel

    property bool negateRebound: true
    property bool showing: false

    function stored(index, text) {
        var v = parseInt(text)
        if (!isFinite(v))
            v = 0
        return negateRebound && index % 2 === 1 ? -Math.abs(v) : v
    }
    function showStored() {
        showing = true
        for (var i = 0; i < fields.count; ++i)
            fields.itemAt(i).textField.text = String(UiLogic.vDistCutoff[i])
        showing = false
    }

    objectName: "cutoffPanel"
    title: qsTr("High/low speed cutoff")
    collapsed: true

    Repeater {
        id: fields
        model: 4

        Column {
            property alias textField: field.textField
            width: panel.width

            SectionTitle {
                visible: index % 2 === 0
                text: index === 0 ? (CppUiLogic.suspCount === 2 ? qsTr("Fork") : qsTr("Front"))
                                  : (CppUiLogic.suspCount === 2 ? qsTr("Shock") : qsTr("Rear"))
            }
            LabeledTextField {
                id: field
                objectName: "cutoffField" + (index + 1)
                labelTxt: index % 2 === 0 ? qsTr("Compression") : qsTr("Rebound")
                labelColor: Palette.accent
                tfTooltip: panel.negateRebound && index % 2 === 1
                           ? qsTr("Any positive value will automatically be changed to negative.") : ""
                textField.text: String(UiLogic.vDistCutoff[index])
                textField.validator: RegExpValidator { regExp: /-?[0-9]{1,4}/ }
                textField.onTextChanged: {
                    if (!panel.showing)
                        UiLogic.vDistCutoff[index] = panel.stored(index, textField.text)
                }
                textField.onActiveFocusChanged: {
                    if (panel.negateRebound && index % 2 === 1)
                        textField.text = String(panel.stored(index, textField.text))
                }
            }
        }
    }

    Row {
        width: panel.width
        C_Button {
            objectName: "cutoffApply"
            width: panel.width / 2
            text: qsTr("Apply")
            onClicked: UiLogic.vDistCutoffUpdated()
        }
        C_Button {
            objectName: "cutoffReset"
            width: panel.width / 2
            text: qsTr("Reset")
            onClicked: {
                UiLogic.vDistCutoff = [0, 0, 0, 0]
                UiLogic.vDistCutoffUpdated()
            }
        }
    }

    Connections {
        target: UiLogic
        function onVDistCutoffUpdated() { panel.showStored() }
    }
}
