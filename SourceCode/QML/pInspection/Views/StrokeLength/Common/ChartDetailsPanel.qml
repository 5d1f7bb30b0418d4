import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// "Chart details": the grid (a UiLogic flag) and the histogram accuracy (a CppUiLogic flag;
// without one, no accuracy button). Changing the accuracy recomputes the whole-run results
// (recompute) and then the selection results of every open run.
TitledPanel {
    id: panel

    property string gridFlag: ""
    property string accuracyFlag: ""
    property var recompute: function () {}

    function setAccuracy(fine) {
        CppUiLogic[accuracyFlag] = fine
        recompute()
        SelecMgr.updateModelsRanges()
    }

    title: qsTr("Chart details")

    contentItem: Column {
        spacing: 1
        topPadding: UiSettings.spacing / 2
        bottomPadding: UiSettings.spacing / 2

        C_CheckButtonIcon {
            id: grid
            objectName: "gridButton"
            text: qsTr("Grid")
            btnIcon: "grid"
            onToggled: UiLogic[panel.gridFlag] = checked

            Binding {
                target: grid
                property: "checked"
                value: UiLogic[panel.gridFlag]
            }
        }
        C_CheckButtonIcon {
            id: accuracy
            objectName: "accuracyButton"
            text: qsTr("Accuracy")
            btnIcon: "accuracy"
            visible: panel.accuracyFlag !== ""
            enabled: jolMainRun.isOpen
            onToggled: panel.setAccuracy(checked)

            Binding {
                target: accuracy
                property: "checked"
                value: panel.accuracyFlag !== "" && CppUiLogic[panel.accuracyFlag] === true
            }
        }
    }
}
