import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// "Chart details": the grid toggle (a UiLogic property named by gridFlag) and, when a
// resolution flag of CppUiLogic is named, the "Accuracy" toggle. A new resolution recomputes
// each named run's whole-run inertial histograms, then the selection ones with the selection cycle.
TitledPanel {
    id: panel

    property string gridFlag: ""
    property string accuracyFlag: ""
    // The runs a new resolution recomputes, and whether it may be chosen now.
    property var accuracyModels: [Jol.run.mainData.model]
    property bool accuracyEnabled: Jol.run.mainData.isOpen

    title: qsTr("Chart details")

    contentItem: Column_TitledPanel {
        C_CheckButtonIcon {
            readonly property bool flagValue: UiLogic[panel.gridFlag] === true

            objectName: "gridButton"
            text: qsTr("Grid")
            btnIcon: "grid"
            checked: flagValue
            onToggled: {
                UiLogic[panel.gridFlag] = checked
                checked = Qt.binding(function () { return flagValue })
            }
        }
        C_CheckButtonIcon {
            id: accuracy
            objectName: "accuracyButton"

            readonly property bool flagValue: panel.accuracyFlag !== "" && CppUiLogic[panel.accuracyFlag] === true

            visible: panel.accuracyFlag !== ""
            text: qsTr("Accuracy")
            btnIcon: "accuracy"
            enabled: panel.accuracyEnabled
            checked: flagValue
            onToggled: {
                CppUiLogic[panel.accuracyFlag] = checked
                checked = Qt.binding(function () { return flagValue })
                panel.accuracyModels.forEach(function (m) { m.onAccelerometerDataCalculationFinished() })
                SelecMgr.updateModelsRanges()
            }
        }
    }
}
