import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../CustomControls/Basics"

// Travel type and unit, leverage table and laps of the open run. Hidden while the side bar is
// collapsed; each row is enabled by the run-control features of the unit.
Rectangle {
    id: controls

    readonly property var features: FeatureMgr.controls
    readonly property int buttonHeight: Math.max(0.7 * UiSettings.unitHeight, 25)
    readonly property int buttonWidth: (column.width - 5) / 2
    property alias suspensionButton: suspensionButton
    property alias wheelButton: wheelButton
    property alias percentButton: percentButton
    property alias millimButton: millimButton
    property alias leverageButton: leverageButton
    property alias lapButton: lapButton

    function feature(name) {
        return features[name] === true
    }

    visible: height > 0
    height: UiSettings.leftBarCollapsed ? 0 : column.height + 2 * UiSettings.spacing
    color: Palette.secondBackground
    radius: UiSettings.radiusH
    clip: true

    Column {
        id: column
        x: UiSettings.spacing
        y: UiSettings.spacing
        width: parent.width - 2 * UiSettings.spacing
        spacing: 5

        Row {
            spacing: 5
            enabled: controls.feature("SuspWheelSection")

            C_CheckableButton {
                id: suspensionButton
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTranslate("", "Suspension")
                toggles: false
                checked: CppUiLogic.suspTravelType === SuspTravelType.Suspension
                onClicked: CppUiLogic.suspTravelType = SuspTravelType.Suspension
            }
            C_CheckableButton {
                id: wheelButton
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTr("Wheel")
                toggles: false
                checked: CppUiLogic.suspTravelType === SuspTravelType.Wheel
                onClicked: CppUiLogic.suspTravelType = SuspTravelType.Wheel
            }
        }

        Row {
            spacing: 5
            enabled: controls.feature("TravelSection")

            C_CheckableButton {
                id: percentButton
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTr("Travel") + " (%)"
                toggles: false
                checked: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
                onClicked: CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
            }
            C_CheckableButton {
                id: millimButton
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTr("Travel") + " (mm)"
                toggles: false
                checked: CppUiLogic.suspTravelUnit === SuspTravelUnit.Millim
                onClicked: CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
            }
        }

        Row {
            spacing: 5

            C_CheckableButton {
                id: leverageButton
                readonly property QtObject currentModel: jolLeverage.currentModel
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTr("Leverage")
                enabled: controls.feature("LeveragePlotter")
                toggles: false
                checked: currentModel !== null && currentModel.isSet === true
                onClicked: popup_leverage.open()
            }
            C_CheckableButton {
                id: lapButton
                objectName: "lapButton"
                width: controls.buttonWidth
                height: controls.buttonHeight
                text: qsTr("Lap")
                enabled: controls.feature("LapManager")
                toggles: false
                checked: jolLapFinder.active === true
                onClicked: popup_lapMgr.open()
            }
        }
    }
}
