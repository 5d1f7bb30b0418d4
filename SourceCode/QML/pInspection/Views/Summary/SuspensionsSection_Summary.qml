import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// One panel per suspension: travel, velocities, strokes, and for the first two the pressure
// and external IMU figures of customer runs. Suspensions 3 and 4 only for quads and cars.
ColumnLayout {
    id: suspSection

    // Suspension or wheel figures; the report page binds its own setting.
    property int suspTravelType: CppUiLogic.suspTravelType
    property bool componentsFillHeight: true

    readonly property bool isBike: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
    readonly property bool suspensionTravel: suspTravelType === SuspTravelType.Suspension
    readonly property bool fourWheels: CppUiLogic.runType === UiLogic._QUAD || CppUiLogic.runType === UiLogic._CAR
    readonly property bool customerSensors: CppUiLogic.customRunType === CppUiLogic._CALDERUN

    objectName: "summarySuspensions"
    spacing: UiSettings.spacing

    function titleOf(index) {
        switch (index) {
        case 0: return isBike ? (suspensionTravel ? qsTr("Fork") : qsTr("Front wheel")) : qsTr("Front left")
        case 1: return isBike ? (suspensionTravel ? qsTr("Shock") : qsTr("Rear wheel")) : qsTr("Front right")
        case 2: return CppUiLogic.runType === UiLogic._QUAD ? qsTr("Rear") : qsTr("Rear left")
        }
        return qsTr("Rear right")
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: suspSection.componentsFillHeight
        spacing: UiSettings.spacing

        SuspensionPanel_Summary {
            section: suspSection
            index: 0
            visible: ChartsVisibMgr.susp1
        }
        SuspensionPanel_Summary {
            section: suspSection
            index: 1
            visible: ChartsVisibMgr.susp2
        }
    }

    RowLayout {
        objectName: "summaryRearRow"
        visible: suspSection.fourWheels
        Layout.fillWidth: true
        Layout.fillHeight: suspSection.componentsFillHeight
        spacing: UiSettings.spacing

        SuspensionPanel_Summary {
            section: suspSection
            index: 2
            visible: ChartsVisibMgr.susp3
        }
        SuspensionPanel_Summary {
            section: suspSection
            index: 3
            visible: ChartsVisibMgr.susp4
        }
    }
}
