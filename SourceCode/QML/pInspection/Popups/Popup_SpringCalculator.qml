import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../CustomControls"
import "../../CustomControls/Basics"
import "../../CustomControls/Advanced"
import "../../CustomControls/Containers"

// Coil-spring rate of a rear shock from the rider, the bike and the frame, with a recommended
// rate on a grid of 25 lb/in and one step up and down. The results change only on "Calculate".
C_Popup {
    id: springPopup

    readonly property QtObject calc: Jol.springCalc

    objectName: "springCalculatorPopup"
    title: qsTr("Spring calculator")
    width: Math.max(0.4 * UiSettings.screenWidth, 800)
    height: Math.max(0.7 * UiSettings.screenHeight, 650)

    // A rate that zero geometry made infinite or undefined is shown as "-".
    function rateText(value, decimals, unit) {
        if (!isFinite(value))
            return "-"
        return (decimals >= 0 ? value.toFixed(decimals) : String(value)) + unit
    }

    content: Component {
        Item {
            id: body

            readonly property QtObject calc: springPopup.calc

            // Enter calculates: a field hands its value over on the same key before it reaches
            // here, so the figures are those just typed.
            focus: true
            Keys.onReturnPressed: body.calc.calculate()
            Keys.onEnterPressed: body.calc.calculate()
            // Twelve rows (the tips button, four of inputs, five results, the inputs a
            // calculation lacked and the button) share the height the logos leave, never less
            // than a line and a half.
            readonly property real rowHeight: Math.max(1.5 * UiSettings.spacing + 24 * UiSettings.fontSizeRatio,
                                                       (height - logos.height - 14 * UiSettings.spacing) / 12)
            readonly property var inputLabels: ({
                riderWeight: qsTr("Rider weight"), bikeWeight: qsTr("Bike weight"),
                chainstayLength: qsTr("Chainstay length"), wheelbase: qsTr("Wheelbase"),
                wheelTravel: qsTr("Wheel travel"), shockStroke: qsTr("Shock Stroke"),
                preload: qsTr("Preload"), desiredSag: qsTr("Desired Sag")
            })
            readonly property string tips: qsTr("Tips for using the calculator:")
                + "\n* " + qsTr("Enter input values into the dedicated fields.")
                + "\n* " + qsTr("Rider weight includes all accessories and riding gear.")
                + "\n* " + qsTr("Shock sag % is a preferential value,  but a good starting point is ~25% for XC, ~28% for All Mountain and ~30% for Downhill.")
                + "\n* " + qsTr("The spring should have a minimum preload of 1.0mm. This keeps the spring from vibrating and helps maintain alignment of the spring on the collars. Likewise, too much preload can lead to coil binding. The available spring preload may be calculated by the total spring stroke minus the shock stroke.")
                + "\n* " + qsTr("The calculator uses an avereage leverage ratio to determine the recommended spring rate. As such, the calculator should be used as  a general starting point. The progression rate of your bike, riding style  and personal preference should be all be considered when selecting a spring rate.")

            Column {
                anchors.fill: parent
                spacing: UiSettings.spacing

                IconToolButton {
                    padding: 0.15 * height
                    id: infoButton
                    objectName: "springTipsButton"
                    height: body.rowHeight
                    btnIcon: "information"
                    tooltipText: body.tips
                    tooltip.width: 0.3 * UiSettings.screenWidth
                }

                Row {
                    id: logos
                    width: parent.width
                    height: Math.max(0.04 * UiSettings.screenHeight, 60)
                    Image {
                        objectName: "springLogo1"
                        width: parent.width / 2
                        height: parent.height
                        fillMode: Image.PreserveAspectFit
                        sourceSize.height: height
                        source: UiSettings.imgPath + "spring-calculator-logo-1.svg"
                    }
                    Image {
                        objectName: "springLogo2"
                        width: parent.width / 2
                        height: parent.height
                        fillMode: Image.PreserveAspectFit
                        sourceSize.height: height
                        source: UiSettings.imgPath + "spring-calculator-logo-2.svg"
                    }
                }

                Grid {
                    id: inputs
                    width: parent.width
                    columns: 2
                    columnSpacing: 2 * UiSettings.spacing
                    rowSpacing: UiSettings.spacing
                    readonly property real cellWidth: (width - columnSpacing) / 2

                    Repeater {
                        model: [
                            { key: "riderWeight", label: body.inputLabels.riderWeight, unit: "kg" },
                            { key: "bikeWeight", label: body.inputLabels.bikeWeight, unit: "kg" },
                            { key: "chainstayLength", label: body.inputLabels.chainstayLength, unit: "mm" },
                            { key: "wheelbase", label: body.inputLabels.wheelbase, unit: "mm" },
                            { key: "wheelTravel", label: body.inputLabels.wheelTravel, unit: "mm" },
                            { key: "shockStroke", label: body.inputLabels.shockStroke, unit: "mm" },
                            { key: "preload", label: body.inputLabels.preload, unit: "mm" },
                            { key: "desiredSag", label: body.inputLabels.desiredSag, unit: "%" }
                        ]
                        delegate: Row {
                            width: inputs.cellWidth
                            height: body.rowHeight
                            spacing: UiSettings.spacing

                            C_Text {
                                width: 0.45 * parent.width
                                height: parent.height
                                text: modelData.label
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                            C_TextField {
                                objectName: "springField_" + modelData.key
                                width: 0.4 * parent.width
                                height: parent.height
                                text: String(body.calc[modelData.key])
                                validator: UiLogic.doubleValidator
                                onEditingFinished: body.calc[modelData.key] = Number(text)
                            }
                            C_Text {
                                width: 0.15 * parent.width - 2 * parent.spacing
                                height: parent.height
                                text: modelData.unit
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: UiSettings.spacing

                    Repeater {
                        model: [
                            { name: "springRateNmm", label: qsTr("Calculated spring rate"),
                              value: springPopup.rateText(body.calc.calcSpringRate_Nmm, 2, " N/mm") },
                            { name: "springRateLbIn", label: qsTr("Calculated spring rate"),
                              value: springPopup.rateText(body.calc.calcSpringRate_lbIn, 2, " lb/in") },
                            { name: "springRecommended", label: qsTr("Recommended spring rate"),
                              value: springPopup.rateText(body.calc.recommendedSpringRate, -1, " lb/in") },
                            { name: "springOptionUp", label: qsTr("Option spring up"),
                              value: springPopup.rateText(body.calc.optionUp(body.calc.recommendedSpringRate), -1, " lb/in") },
                            { name: "springOptionDown", label: qsTr("Option spring down"),
                              value: springPopup.rateText(body.calc.optionDown(body.calc.recommendedSpringRate), -1, " lb/in") }
                        ]
                        delegate: Row {
                            width: parent.width
                            height: body.rowHeight
                            spacing: UiSettings.spacing

                            C_Text {
                                width: 0.45 * parent.width
                                height: parent.height
                                text: modelData.label
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                            C_Text {
                                objectName: modelData.name
                                width: 0.55 * parent.width - parent.spacing
                                height: parent.height
                                text: modelData.value
                                fontSize: 16
                                color: Palette.accent
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }

                // The inputs the last calculation lacked or found out of range, by the names of
                // their fields.
                C_Text {
                    objectName: "springMissingInputs"
                    readonly property string missingText: body.calc.missingInputs.length === 0 ? ""
                          : qsTr("Enter a value above 0 for: %1").arg(body.calc.missingInputs.map(function (key) {
                                return body.inputLabels[key]
                            }).join(", "))
                    readonly property string outOfRangeText: body.calc.outOfRangeInputs.length === 0 ? ""
                          : qsTr("Out of range for a bike: %1").arg(body.calc.outOfRangeInputs.map(function (key) {
                                return body.inputLabels[key] + " (" + body.calc.inputRange(key) + ")"
                            }).join(", "))
                    width: parent.width
                    height: body.rowHeight
                    text: [missingText, outOfRangeText].filter(function (t) { return t !== "" }).join("; ")
                    color: Palette.warning
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                }

                C_Button {
                    objectName: "springCalculateButton"
                    width: parent.width
                    height: body.rowHeight
                    text: qsTr("Calculate")
                    onClicked: body.calc.calculate()
                }
            }
        }
    }
}
