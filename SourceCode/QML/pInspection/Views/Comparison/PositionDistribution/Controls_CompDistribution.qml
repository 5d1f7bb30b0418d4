import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Containers"
import "../../PositionDistribution"
import "../Comparison"
import "../../StrokeLength/Common/SuspLabels.js" as SuspLabels

// The legend of a two-suspension comparison tab: per run, under its header, the fork and shock
// buttons, then (with `brakeFlags`) the front and rear brake buttons. Flags are UiLogic names,
// [run 1's, run 2's] pairs; run 2's buttons take the comp_ colours.
Column {
    id: legend

    property var suspensionFlags: [["r1PDistForkChecked", "r1PDistShockChecked"],
                                   ["r2PDistForkChecked", "r2PDistShockChecked"]]
    property var brakeFlags: []

    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    // Each run's suspensions 1 and 2 by its own vehicle type (a car's are its front corners).
    function suspensionName(run, index) {
        var type = run === 2 && jolComparRun.isOpen ? SuspLabels.runTypeOf(jolComparRun) : CppUiLogic.runType
        return qsTranslate("", SuspLabels.suspWord(index + 1, type, CppUiLogic.suspTravelType))
    }

    function colour(run, role) {
        return Palette[(run === 2 ? "comp_" : "") + role]
    }

    width: parent ? parent.width : implicitWidth
    spacing: UiSettings.spacing

    TitledPanel {
        objectName: "compLegendSuspension"
        title: legend.wheel ? qsTr("Wheel") : qsTr("Suspension")
        contentItem: Column {
            Repeater {
                model: [1, 2]
                RunBlock {
                    id: block
                    run: modelData
                    Repeater {
                        model: 2
                        DistFlagButton {
                            objectName: legend.suspensionFlags[block.run - 1][index]
                            width: block.width
                            text: legend.suspensionName(block.run, index)
                            checkedColor: legend.colour(block.run, "susp" + (index + 1))
                            flag: legend.suspensionFlags[block.run - 1][index]
                        }
                    }
                }
            }
        }
    }

    TitledPanel {
        objectName: "compLegendBrakes"
        visible: legend.brakeFlags.length === 2
        title: qsTr("Brakes")
        contentItem: Column {
            Repeater {
                model: legend.brakeFlags.length === 2 ? [1, 2] : []
                RunBlock {
                    id: block
                    run: modelData
                    Repeater {
                        model: 2
                        DistFlagButton {
                            objectName: legend.brakeFlags[block.run - 1][index]
                            width: block.width
                            text: index === 0 ? qsTr("Front") : qsTr("Rear")
                            checkedColor: legend.colour(block.run, "brake" + (index + 1))
                            flag: legend.brakeFlags[block.run - 1][index]
                        }
                    }
                }
            }
        }
    }
}
