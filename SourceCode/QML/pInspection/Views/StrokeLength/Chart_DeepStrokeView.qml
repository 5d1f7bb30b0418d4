import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/DialogCharts"
import "Common"

// Deep-stroke counts: how many compressions ended in the last 30 % of the travel, for the
// whole run and the selection.
StrokeHistogramChart {
    id: root

    readonly property bool percent: suspTravelUnit === SuspTravelUnit.Percent
    // The bins the chart draws (those of the x column, suspension 1's): 7 of 5 from the deep
    // threshold, 70 % of the travel (the front suspension's notes travel in millimetres), the
    // last holding every stroke from its left edge up. The axis runs over the seven bars, its
    // ticks on their edges, the last bar's left edge labelled "≥".
    readonly property bool millimetres: suspTravelUnit === SuspTravelUnit.Millim
                                        && suspTravelType !== SuspTravelType.None
    readonly property int firstEdge: percent ? 70
                                   : millimetres ? Math.floor(Math.trunc(notesTravel(0, false)) * 70 / 100) : 0
    readonly property int lastEdge: firstEdge + 30

    objectName: "deepStrokeChart"
    family: "DeepStrokeDistribution"
    yAxis.label: qsTr("Event counter")

    xMin: firstEdge
    xMax: lastEdge + 5
    // Every edge (no other even spacing ends on one).
    ticksCount: 8
    xOpenFrom: lastEdge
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
