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

    // The right edge of the deepest bin (5 wide) that holds a stroke of a shown series: the
    // last bin of the percent histogram is 100 .. 105, and a short travel in millimetres puts
    // bins past the travel too. Read again whenever a series' aggregates change.
    readonly property real deepestStrokeEdge: {
        var edge = -Infinity
        for (var k = 0; k < series.length; ++k) {
            var s = series[k]
            if (!s.shown || !s.model || !(s.maxValue > 0))
                continue
            for (var j = s.dataSize - 1; j >= 0; --j) {
                if (s.getValueAt(j) > 0) {
                    var left = Number(s.model.data(s.model.index(j, s.xColumn)))
                    if (isFinite(left))
                        edge = Math.max(edge, left + 5)
                    break
                }
            }
        }
        return edge
    }

    xMin: percent ? 70 : Math.ceil(0.7 * travelMax)
    xMax: Math.max(percent ? 100 : travelMax, deepestStrokeEdge)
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
