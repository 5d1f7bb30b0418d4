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
    // Each suspension's bins: 7 of 5 from its deep threshold, 70 % of its travel (in
    // millimetres the notes travel of the front suspension, or of the rear one: its
    // suspension's or its wheel's by the travel type), the last holding every stroke from its
    // left edge up; each series is drawn on its own suspension's edges. The axis runs over the
    // bars shown. When they all share their edges, its ticks are on them and the last bar's
    // left edge is labelled "≥".
    readonly property bool millimetres: suspTravelUnit === SuspTravelUnit.Millim
                                        && suspTravelType !== SuspTravelType.None
    function deepThreshold(run, susp) {
        if (percent)
            return 70
        if (!millimetres || susp > 2)
            return 0
        var wheel = susp === 2 && suspTravelType === SuspTravelType.Wheel
        return Math.floor(Math.trunc(notesTravel(susp - 1, wheel, run)) * 70 / 100)
    }
    firstEdges: [[deepThreshold(1, 1), deepThreshold(1, 2), deepThreshold(1, 3), deepThreshold(1, 4)],
                 [deepThreshold(2, 1), deepThreshold(2, 2), deepThreshold(2, 3), deepThreshold(2, 4)]]
    // The first edges of the series shown (suspension 1's of the main run when none is).
    readonly property var shownEdges: {
        var edges = []
        for (var i = 0; i < series.length; ++i) {
            var s = series[i]
            if (s.shown)
                edges.push(firstEdges[s.run - 1][s.susp - 1])
        }
        return edges.length > 0 ? edges : [firstEdges[0][0]]
    }
    readonly property int firstEdge: Math.min.apply(null, shownEdges)
    readonly property int lastEdge: Math.max.apply(null, shownEdges) + 30
    readonly property bool sharedEdges: firstEdge + 30 === lastEdge

    objectName: "deepStrokeChart"
    family: "DeepStrokeDistribution"
    yAxis.label: qsTr("Event counter")

    xMin: firstEdge
    xMax: lastEdge + 5
    // Every edge (no other even spacing ends on one); edges of several suspensions take the
    // chart's own round ticks.
    ticksCount: 8
    xOpenFrom: sharedEdges ? lastEdge : NaN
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
