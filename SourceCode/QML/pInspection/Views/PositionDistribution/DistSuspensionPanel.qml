import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"
import "DistLabels.js" as Labels

// The "Suspension" (or "Wheel") legend of a distribution view: one button per suspension of
// the run, and, with `withSelection`, a separator and one button per selection histogram. The
// flags are `prefix` + "Susp" + k + "Checked" and, for the selection, + "SelecChecked".
// On a page a suspension is listed when the run has it; in a dialog (`inDialog`) by run type.
TitledPanel {
    id: panel

    property string prefix: "pDist"
    property bool withSelection: true
    property bool inDialog: false
    property var colors: [Palette.susp1, Palette.susp2, Palette.susp3, Palette.susp4]
    property var selectionColors: [Palette.comp_susp1, Palette.comp_susp2, Palette.comp_susp3, Palette.comp_susp4]

    readonly property bool suspensionTravel: CppUiLogic.suspTravelType === SuspTravelType.Suspension

    function listed(k) {
        return inDialog ? Labels.shownInDialog(k, CppUiLogic.runType) : ChartsVisibMgr["susp" + k] === true
    }

    objectName: prefix + "SuspensionPanel"
    title: suspensionTravel ? qsTr("Suspension") : qsTr("Wheel")

    contentItem: Column {
        Repeater {
            model: 4
            DistFlagButton {
                objectName: panel.prefix + "Susp" + (index + 1) + "Button"
                visible: panel.listed(index + 1)
                text: Labels.suspension(index + 1, CppUiLogic.runType, panel.suspensionTravel)
                checkedColor: panel.colors[index]
                flag: panel.prefix + "Susp" + (index + 1) + "Checked"
            }
        }
        TP_Separator {
            visible: panel.withSelection
        }
        Repeater {
            model: panel.withSelection ? 4 : 0
            DistFlagButton {
                objectName: panel.prefix + "Susp" + (index + 1) + "SelecButton"
                visible: panel.listed(index + 1)
                text: Labels.selection(index + 1, CppUiLogic.runType, panel.suspensionTravel)
                checkedColor: panel.selectionColors[index]
                flag: panel.prefix + "Susp" + (index + 1) + "SelecChecked"
            }
        }
    }
}
