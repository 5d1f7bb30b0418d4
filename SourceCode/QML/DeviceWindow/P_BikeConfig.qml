import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls/Advanced"
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/Custom"
import "../CustomControls/LabeledControls"
import "../pInspection/Views/Notes/Custom"
import "ControlComponents"
import "ProfileNumbers.js" as Numbers

// The rider and bike profile kept on the unit: the saved profiles, the rider, the vehicle and
// one setup panel per suspension section. Edits stay here until "Apply settings" sends them.
Item {
    id: page
    objectName: "bikeConfigPage"

    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: jolDevice.connMgr
    readonly property QtObject bike: jolDevice.bikeRiderData
    readonly property int suspCounter: bike.suspCounter
    readonly property bool isV2: jolDevice.fwVersion_E === FwVersion.V2_X

    property alias infoPanel: infoPanel
    property alias scrollArea: scrollArea
    property alias buttonBar: buttonBar
    property alias applyButton: applyButton
    property alias discardButton: discardButton

    // Up to six digits, optionally a point and up to three decimals: a length in millimetres, a
    // wheel size in inches or a count of magnets, never a number that only an exponent can write.
    readonly property RegularExpressionValidator numericValidator: RegularExpressionValidator {
        regularExpression: /\d{0,6}([.]\d{1,3})?/
    }

    function section(i) {
        return bike.suspWheelSection[i]
    }

    // A field of the profile, written back each time its focus changes, never per keystroke.
    component ProfileField: LabeledTextField {
        id: field

        property QtObject target
        property string prop
        property bool numeric: false

        readonly property TypedTextKeeper keeper: TypedTextKeeper {
            input: field.textField
            shown: field.target ? (field.numeric ? Numbers.shown(field.target[field.prop]) : field.target[field.prop]) : ""
            commitOnFocusIn: true
            onCommitted: if (field.target)
                             field.target[field.prop] = field.numeric ? Numbers.stored(parseFloat(text)) : text
        }
    }

    // A numeric field of the vehicle, with its unit.
    component ProfileUnitField: LabeledTextField_Unit {
        id: field

        property QtObject target
        property string prop

        labelColor: Palette.accent
        readonly property TypedTextKeeper keeper: TypedTextKeeper {
            input: field.textField
            shown: field.target ? Numbers.shown(field.target[field.prop]) : ""
            commitOnFocusIn: true
            onCommitted: if (field.target)
                             field.target[field.prop] = Numbers.stored(parseFloat(text))
        }
    }

    component WheelSize: WheelSizeItem {
        property QtObject sectionData

        wheelSize: sectionData ? sectionData.wheelSize : ""
        onComboBoxActivated: sectionData.wheelSize = Numbers.stored(currentValue)
        onCustomSizeFocusChanged: sectionData.wheelSize = Numbers.stored(value)
    }

    InformationPanel {
        id: infoPanel
        objectName: "bikeInfoPanel"
        visible: page.suspCounter === 0
        y: 2 * UiSettings.spacing
        bgColor: Palette.accent
        text: qsTr("Notes aren't available in %1 mode.").arg(page.jolDevice.confData.jolMode)
    }

    C_Flickable {
        id: scrollArea
        objectName: "bikeScrollArea"
        visible: page.suspCounter > 0
        anchors.top: parent.top
        anchors.bottom: buttonBar.top
        anchors.bottomMargin: UiSettings.spacing
        width: parent.width
        contentHeight: panels.height
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Column {
            id: panels
            width: scrollArea.width - 2 * UiSettings.spacing
            spacing: UiSettings.spacing

            TitledPanel {
                title: qsTr("Saved profiles")
                contentItem: Column_Notes {
                    NoteLabel {
                        txtItalic: false
                        text: qsTr("You're currently in %1 configuration.").arg(page.jolDevice.confData.jolMode)
                    }
                    LabeledComboBox {
                        id: profilesBox
                        objectName: "profilesBox"
                        labelTxt: qsTr("Profiles")
                        comboBox.model: page.bike.riderProfiles
                        comboBox.onActivated: page.connMgr.loadProfile(comboBox.textAt(index))
                        Component.onCompleted: comboBox.currentIndex = page.bike.currRiderProfileIdx

                        // Every read of the bike document signals both; the index comes last.
                        Connections {
                            target: page.bike
                            function onCurrRiderProfileIdxChanged() {
                                profilesBox.comboBox.currentIndex = page.bike.currRiderProfileIdx
                            }
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: UiSettings.spacing

                        C_Button {
                            id: newButton
                            objectName: "newProfileButton"
                            width: panels.width / 3
                            text: qsTr("New")
                            onClicked: page.connMgr.createProfile()
                        }
                        WarningButton {
                            id: deleteButton
                            objectName: "deleteProfileButton"
                            width: panels.width / 3
                            text: qsTr("Delete")
                            enabled: page.bike.riderProfiles.length > 0
                            onClicked: page.connMgr.deleteProfile()
                        }
                    }
                }
            }

            TitledPanel {
                title: qsTr("Rider and general informations")
                contentItem: Column_Notes {
                    ProfileField {
                        objectName: "riderNameField"
                        labelTxt: qsTr("Rider/pilot name")
                        target: page.bike
                        prop: "riderName"
                        textField.validator: RegularExpressionValidator { regularExpression: /\w+/ }
                    }
                    ProfileField {
                        objectName: "riderWeightField"
                        labelTxt: qsTr("Rider/plot weight")
                        target: page.bike
                        prop: "riderWeight"
                        textField.validator: UiLogic.intValidator
                    }
                    Repeater {
                        model: [[qsTr("Location"), "location"], [qsTr("Trail/track name"), "trailName"],
                                [qsTr("Terrain type"), "terrainType"], [qsTr("Weather"), "weather"],
                                [qsTr("Run score"), "runScore"]]
                        ProfileField {
                            objectName: modelData[1] + "Field"
                            labelTxt: modelData[0]
                            target: page.bike
                            prop: modelData[1]
                        }
                    }
                }
            }

            TitledPanel {
                objectName: "vehiclePanel"
                title: page.suspCounter === 2 ? qsTr("Bike setup") : qsTr("Vehicle setup")
                contentItem: Column_Notes {
                    id: vehicleRows

                    readonly property bool two: page.suspCounter === 2
                    readonly property bool customShown: wheel1.customSizeVisible || wheel2.customSizeVisible
                                                        || wheel3.customSizeVisible || wheel4.customSizeVisible

                    NoteLabel { text: qsTr("Mandatory fields are highlighted in green.") }
                    ProfileField {
                        objectName: "modelField"
                        labelTxt: vehicleRows.two ? qsTr("Bike model") : qsTr("Vehicle model")
                        target: page.bike
                        prop: "model"
                    }
                    ProfileField {
                        objectName: "sizeField"
                        labelTxt: vehicleRows.two ? qsTr("Bike size") : qsTr("Vehicle info")
                        target: page.bike
                        prop: "size"
                    }

                    HorizontalEmptySpacer { visible: !page.isV2 }
                    ProfileUnitField {
                        objectName: "sensorLength1"
                        visible: !page.isV2
                        labelTxt: vehicleRows.two ? qsTr("Fork sensor length") : qsTr("Front left sensor length")
                        textField.validator: page.numericValidator
                        target: page.section(0)
                        prop: "suspSensorLength"
                    }
                    ProfileUnitField {
                        objectName: "sensorLength2"
                        visible: !page.isV2
                        labelTxt: vehicleRows.two ? qsTr("Shock sensor length") : qsTr("Front right sensor length")
                        textField.validator: page.numericValidator
                        target: page.section(1)
                        prop: "suspSensorLength"
                    }
                    ProfileUnitField {
                        objectName: "sensorLength3"
                        visible: !page.isV2 && page.suspCounter >= 3
                        labelTxt: page.suspCounter === 3 ? qsTr("Rear sensor length") : qsTr("Rear left sensor length")
                        textField.validator: page.numericValidator
                        target: page.section(2)
                        prop: "suspSensorLength"
                    }
                    ProfileUnitField {
                        objectName: "sensorLength4"
                        visible: !page.isV2 && page.suspCounter === 4
                        labelTxt: qsTr("Rear right sensor length")
                        textField.validator: page.numericValidator
                        target: page.section(3)
                        prop: "suspSensorLength"
                    }
                    HorizontalEmptySpacer { visible: !page.isV2 }

                    ProfileUnitField {
                        objectName: "suspTravel1"
                        labelTxt: page.isV2 && page.suspCounter > 2 ? qsTr("Front travel")
                                : vehicleRows.two ? qsTr("Fork suspension travel") : qsTr("Front left suspension travel")
                        textField.validator: page.numericValidator
                        target: page.section(0)
                        prop: "suspTravel"
                    }
                    ProfileUnitField {
                        objectName: "suspTravel2"
                        labelTxt: page.isV2 && page.suspCounter > 2 ? qsTr("Rear travel")
                                : vehicleRows.two ? qsTr("Shock suspension travel") : qsTr("Front right suspension travel")
                        textField.validator: page.numericValidator
                        target: page.section(1)
                        prop: "suspTravel"
                    }
                    ProfileUnitField {
                        objectName: "suspTravel3"
                        visible: !page.isV2 && page.suspCounter >= 3
                        labelTxt: page.suspCounter === 3 ? qsTr("Rear suspension travel") : qsTr("Rear left suspension travel")
                        textField.validator: page.numericValidator
                        target: page.section(2)
                        prop: "suspTravel"
                    }
                    ProfileUnitField {
                        objectName: "suspTravel4"
                        visible: !page.isV2 && page.suspCounter === 4
                        labelTxt: qsTr("Rear right suspension travel")
                        textField.validator: page.numericValidator
                        target: page.section(3)
                        prop: "suspTravel"
                    }
                    HorizontalEmptySpacer {}

                    ProfileUnitField {
                        objectName: "wheelTravel1"
                        visible: !page.isV2 && page.suspCounter >= 3
                        labelTxt: qsTr("Front left wheel travel")
                        textField.validator: page.numericValidator
                        target: page.section(0)
                        prop: "wheelTravel"
                    }
                    ProfileUnitField {
                        objectName: "wheelTravel2"
                        labelTxt: page.isV2 && page.suspCounter === 4 ? qsTr("Wheel travel")
                                : vehicleRows.two || page.isV2 ? qsTr("Rear wheel travel") : qsTr("Front right wheel travel")
                        textField.validator: page.numericValidator
                        target: page.section(1)
                        prop: "wheelTravel"
                    }
                    ProfileUnitField {
                        objectName: "wheelTravel3"
                        visible: !page.isV2 && page.suspCounter >= 3
                        labelTxt: page.suspCounter === 3 ? qsTr("Rear wheel travel") : qsTr("Rear left wheel travel")
                        textField.validator: page.numericValidator
                        target: page.section(2)
                        prop: "wheelTravel"
                    }
                    ProfileUnitField {
                        objectName: "wheelTravel4"
                        visible: !page.isV2 && page.suspCounter === 4
                        labelTxt: qsTr("Rear right wheel travel")
                        textField.validator: page.numericValidator
                        target: page.section(3)
                        prop: "wheelTravel"
                    }
                    HorizontalEmptySpacer {}

                    TP_Separator { visible: vehicleRows.customShown }
                    WheelSize {
                        id: wheel1
                        objectName: "wheelSize1"
                        sectionData: page.section(0)
                        validator: page.numericValidator
                        labelTxt: page.isV2 ? qsTr("wheel size")
                                : vehicleRows.two ? qsTr("Front wheel size") : qsTr("front left wheel size")
                    }
                    WheelSize {
                        id: wheel2
                        objectName: "wheelSize2"
                        sectionData: page.section(1)
                        validator: page.numericValidator
                        visible: !page.isV2
                        labelTxt: vehicleRows.two ? qsTr("Rear wheel size") : qsTr("Front right wheel size")
                    }
                    WheelSize {
                        id: wheel3
                        objectName: "wheelSize3"
                        sectionData: page.section(2)
                        validator: page.numericValidator
                        visible: !page.isV2 && page.suspCounter >= 3
                        labelTxt: page.suspCounter === 3 ? qsTr("Rear wheels size") : qsTr("Rear left wheel size")
                    }
                    WheelSize {
                        id: wheel4
                        objectName: "wheelSize4"
                        sectionData: page.section(3)
                        validator: page.numericValidator
                        visible: !page.isV2 && page.suspCounter === 4
                        labelTxt: qsTr("Rear right wheel size")
                    }
                    TP_Separator { visible: vehicleRows.customShown }
                    HorizontalEmptySpacer {}

                    ProfileField {
                        objectName: "magnetsField"
                        visible: !page.isV2
                        labelTxt: qsTr("Magnets used for speed calculation")
                        labelColor: Palette.accent
                        numeric: true
                        textField.validator: page.numericValidator
                        target: page.bike
                        prop: "wheelMagnets"
                    }
                    Repeater {
                        model: [[qsTr("Stem length"), "stemLength"], [qsTr("Step spacers"), "stemSpacers"],
                                [qsTr("Handlebar length"), "handlebarLength"], [qsTr("Handlebar rise"), "handlebarRise"]]
                        ProfileField {
                            objectName: modelData[1] + "Field"
                            visible: page.suspCounter < 4
                            labelTxt: modelData[0]
                            target: page.bike
                            prop: modelData[1]
                        }
                    }
                    ProfileField {
                        objectName: "brakesModelField"
                        labelTxt: qsTr("Brakes model")
                        target: page.bike
                        prop: "brakesModel"
                    }
                    ProfileField {
                        objectName: "brakesPadsField"
                        labelTxt: qsTr("Brakes pads")
                        target: page.bike
                        prop: "brakesPads"
                    }
                }
            }

            Repeater {
                id: sectionPanels
                model: 4

                TitledPanel {
                    id: sectionPanel

                    readonly property int sectionIndex: index
                    readonly property QtObject sectionData: page.section(index)

                    objectName: "sectionPanel" + index
                    visible: page.suspCounter >= 2 && (index < 2 || (!page.isV2 && page.suspCounter > index))
                    title: index === 0 ? (page.suspCounter === 2 || page.isV2 ? qsTr("Front setup") : qsTr("Front left setup"))
                         : index === 1 ? (page.suspCounter === 2 || page.isV2 ? qsTr("Rear setup") : qsTr("Front right setup"))
                         : index === 2 ? (page.suspCounter === 3 ? qsTr("Rear setup") : qsTr("Rear left setup"))
                         : qsTr("Rear right setup")
                    contentItem: Column_Notes {
                        Repeater {
                            model: [
                                [qsTr("Suspension model"), "suspModel"],
                                [qsTr("Suspension tuning version"), "suspTuningVersion"],
                                [qsTr("Air pressure (Positive)"), "suspAirPressurePositive"],
                                [qsTr("Air pressure (Negative)"), "suspAirPressureNegative"],
                                [qsTr("Air pressure (Ramp-up)"), "suspAirPressureRampUp"],
                                [qsTr("Spring pring"), "suspSpring"],
                                [qsTr("Preload"), "suspPreload"],
                                [qsTr("Token"), "suspToken"],
                                [qsTr("SAG"), "suspSAG"],
                                [qsTr("HSC"), "suspHSC"],
                                [qsTr("LSC"), "suspLSC"],
                                [qsTr("HSR"), "suspHSR"],
                                [qsTr("LSR"), "suspLSR"],
                                [sectionPanel.sectionIndex === 1 ? qsTr("Compression H/L speed threshold")
                                                                 : qsTr("Compression H/S speed threshold"),
                                 "suspCompressionHSLSthreshold"],
                                [sectionPanel.sectionIndex === 1 ? qsTr("Rebound H/L speed threshold")
                                                                 : qsTr("Rebound H/S speed threshold"),
                                 "suspReboundHSLSthreshold"],
                                [sectionPanel.sectionIndex === 1 && page.suspCounter === 2 ? qsTr("Rear tyre model")
                                                                                            : qsTr("Tyre model"),
                                 "wheelTyre"],
                                [qsTr("Tyre pressure"), "wheelTyrePressure"],
                                [qsTr("Tyre insert"), "wheelTyreInsert"],
                                [qsTr("Wheel spokes tension"), "wheelSpokesTension"]
                            ]
                            ProfileField {
                                objectName: modelData[1] + sectionPanel.sectionIndex
                                labelTxt: modelData[0]
                                target: sectionPanel.sectionData
                                prop: modelData[1]
                            }
                        }
                    }
                }
            }

            TitledPanel {
                title: qsTr("Notes")
                contentItem: Column_Notes {
                    C_TextArea {
                        id: notesArea
                        objectName: "bikeNotesArea"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 2 * UiSettings.spacing
                        placeholderText: qsTr("Enter notes") + " ..."
                        readonly property TypedTextKeeper keeper: TypedTextKeeper {
                            input: notesArea
                            shown: page.bike.notes
                            commitOnFocusIn: true
                            onCommitted: page.bike.notes = text
                        }
                    }
                }
            }
        }
    }

    Row {
        id: buttonBar
        objectName: "bikeButtonBar"
        visible: page.suspCounter > 0
        anchors.bottom: parent.bottom
        width: parent.width
        height: visible ? applyButton.implicitHeight : 0

        C_Button {
            id: applyButton
            objectName: "bikeApplyButton"
            width: buttonBar.width / 2
            text: qsTr("Apply settings")
            // Only a bike configuration read whole from the unit now connected is written back.
            enabled: page.connMgr.bikeConfigRead
            onClicked: page.connMgr.sendBikeRiderConfig()
        }
        WarningButton {
            id: discardButton
            objectName: "bikeDiscardButton"
            width: buttonBar.width - applyButton.width
            text: qsTr("Delete modifications")
            onClicked: page.connMgr.discardBikeRiderEdits()
        }
    }
}
