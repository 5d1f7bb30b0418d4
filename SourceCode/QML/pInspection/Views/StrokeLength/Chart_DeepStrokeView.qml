import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/DialogCharts"
import "Common"

// Deep-stroke counts: how many compressions ended in the last 30 % of the travel, for the
// whole run and the selection.
StrokeHistogramChart {
    id: root

    // The axis end in millimetres: the larger of the front suspension travel and the rear
    // wheel travel of the notes.
    readonly property real travelMax: Math.max(notesTravel(0, false), notesTravel(1, true))
    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent

    objectName: "deepStrokeChart"
    family: "DeepStrokeDistribution"
    yAxis.label: qsTr("Event counter")

    xMin: percent ? 70 : Math.ceil(0.7 * travelMax)
    xMax: percent ? 100 : travelMax
    ticksCount: moreGrids ? 11 : 6
    xLabel: qsTr("Compression stroke depth") + " - " + travelWord + " " + unitText

    ChartToolsContainer {
        visible: !inReportPicture && !root.inDialog
        x: root.plotArea.x + root.plotArea.width - width
        y: root.plotArea.y

        Row {
            ChartToolButton {
                btnIcon: "open_in_full"
                text: qsTr("Open in full (Double click on chart)")
                onClicked: root.openFullRequested()
            }
            ChartInfoToolButton {
                hintText: qsTr("The deep stroke chart counts how many stroke events occured in the last 30% of travel.")
            }
        }
    }
}
