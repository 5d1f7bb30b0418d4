import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Basics"
import "../../../CustomControls/LabeledControls"

// The suspension geometry of the main run, from its notes.
Rectangle {
    id: panel

    property bool externalPanel: false
    property bool opened: false

    readonly property bool runOpen: jolMainRun.isOpen
    readonly property bool firstGeneration: jolMainRun.controller.fwVersion_E === FwVersion.V2_0
                                            || jolMainRun.controller.fwVersion_E === FwVersion.V2_X
    readonly property bool bikeMode: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
    readonly property int suspCount: CppUiLogic.suspCount
    readonly property var sections: jolNotesData && jolNotesData.suspWheelSection ? jolNotesData.suspWheelSection : []

    // A section value with two decimals and its unit, or "- -" while no run is open.
    function valueText(section, member, unit) {
        var s = sections[section]
        var value = runOpen && s ? UiSettings.fixed(Number(s[member]), 2) : "- -"
        return value + " " + unit
    }

    height: opened ? content.height + 2 * border.width + 2 * UiSettings.spacing : 0
    visible: height > 0
    clip: true
    color: Palette.secondBackground
    radius: UiSettings.radiusH
    border.width: externalPanel ? 2 : 0
    border.color: Palette.accent

    Behavior on height {
        NumberAnimation { duration: 500; easing.type: Easing.OutQuint }
    }

    Column {
        id: content
        x: panel.border.width + UiSettings.spacing
        y: panel.border.width + UiSettings.spacing
        width: panel.width - 2 * x
        spacing: 2

        // First unit generation: four lines.
        Column {
            width: parent.width
            visible: panel.firstGeneration

            LabeledData {
                labelTxt: panel.bikeMode ? qsTranslate("", "Fork travel") : qsTr("Front travel")
                dataTxt: panel.valueText(0, "suspTravel", "mm")
            }
            LabeledData {
                labelTxt: panel.bikeMode ? qsTranslate("", "Shock travel") : qsTr("Rear travel")
                dataTxt: panel.valueText(1, "suspTravel", "mm")
            }
            LabeledData {
                labelTxt: qsTranslate("", "Wheel travel")
                dataTxt: panel.valueText(1, "wheelTravel", "mm")
            }
            LabeledData {
                labelTxt: qsTr("Wheel size")
                dataTxt: panel.valueText(0, "wheelSize", "in")
            }
        }

        // Later generations: one block per suspension.
        Repeater {
            model: panel.firstGeneration ? 0 : 4

            Column {
                readonly property bool bike: panel.suspCount === 2
                width: content.width
                visible: index < 2 || index < panel.suspCount

                C_Text {
                    width: parent.width
                    text: index === 0 ? (parent.bike ? qsTr("Fork - Front") : qsTranslate("", "Front left"))
                        : index === 1 ? (parent.bike ? qsTr("Shock - Rear") : qsTranslate("", "Front right"))
                        : index === 2 ? CppUiLogic.susp3Label : CppUiLogic.susp4Label
                    fontSize: 15
                    // The background role on this panel's own background would hide the title.
                    color: Palette.accent
                    font.bold: true
                    elide: Text.ElideRight
                }
                LabeledData {
                    labelTxt: index === 0 && parent.bike ? qsTranslate("", "Fork travel")
                            : index === 1 && parent.bike ? qsTranslate("", "Shock travel")
                            : qsTranslate("", "Suspension travel")
                    dataTxt: panel.valueText(index, "suspTravel", "mm")
                }
                LabeledData {
                    labelTxt: index === 0 && parent.bike ? qsTranslate("", "Front travel")
                            : index === 1 && parent.bike ? qsTranslate("", "Rear travel")
                            : qsTranslate("", "Wheel travel")
                    dataTxt: panel.valueText(index, "wheelTravel", "mm")
                }
                LabeledData {
                    labelTxt: qsTr("Sensor length")
                    dataTxt: panel.valueText(index, "suspSensorLength", "mm")
                }
                LabeledData {
                    labelTxt: qsTr("Wheel size")
                    dataTxt: panel.valueText(index, "wheelSize", "in")
                }
            }
        }
    }
}
