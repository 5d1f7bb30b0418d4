import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/DialogCharts"
import "../Interactors"
import "Common"

// Stroke-length histograms: rebound lengths left of zero, compression lengths right of it,
// as percentages of the strokes, for the whole run and the selection.
StrokeHistogramChart {
    id: root

    objectName: "strokeLengthChart"
    family: "CompressReboundStrokeLengthDist"
    yAxis.label: "Percentage" + " (%)"
    clickLayer: zoomLayer

    // At least 200 either side of 0, or as far as the bars with data of the series shown.
    readonly property real reach: {
        var r = 200
        if (figuresRevision >= 0) {
            for (var i = 0; i < series.length; ++i) {
                if (!series[i].shown)
                    continue
                var a = series[i].valuesStartX()
                var b = series[i].valuesEndX()
                r = Math.max(r, isFinite(a) ? -a : 0, isFinite(b) ? b : 0)
            }
        }
        return r
    }

    xMin: -reach * zoomLevel
    xMax: -xMin
    ticksCount: moreGrids ? 9 : 5
    xLabel: qsTr("Rebound length") + "           " + travelWord + " " + unitText + "           "
                  + qsTr("Compression length")

    // The dialog's zoom panel and the page's hide-zero tool act on these.
    function zoomX(sign) {
        if (sign > 0) {
            if (xMax - 5 > 0)
                xMin += 5
        } else if (sign < 0) {
            xMin -= 5
        } else {
            xMin = Qt.binding(function () { return -root.reach * root.zoomLevel })
        }
        updateJolChart()
    }
    function zoomY(sign) {
        zoomAxisMax(yAxis, sign, 1, function () { return root.computedAxisMax })
    }

    // The UiLogic flag of the hide-zero tool; the page's chart (not a dialog's) recomputes.
    property string hideZerosFlag: "strokeLengthDistHideZeros"
    readonly property bool hideZeros: UiLogic[hideZerosFlag] === true
    onHideZerosChanged: {
        if (enabled && !inDialog)
            hideZeroTimer.restart()
    }

    // Through a timer, so a burst of toggles recomputes once.
    Timer {
        id: hideZeroTimer
        interval: 100
        onTriggered: root.runHideZeroSequence("hide_zero_strokeLength", 5, root.hideZeros)
    }

    JolInteractor {
        id: zoomLayer
        objectName: "strokeLengthInteractor"
        x: root.plotArea.x
        y: root.plotArea.y
        width: root.plotArea.width
        height: root.plotArea.height
        interactionType: JolInteractor.Type.BothAxis
        chart: root
        chartItems: root.series
        zoomEnabled: true
        onRelativeMouseCoord: interactorData = root.timeFromChart(root.series, relX, relY)
    }

    ChartToolsContainer {
        x: root.plotArea.x + root.plotArea.width - width
        y: root.plotArea.y

        Row {
            ChartToolButton {
                objectName: "hideZerosButton"
                btnIcon: "hide_zeros"
                text: qsTr("Hide zeros")
                checked: root.hideZeros
                onClicked: UiLogic[root.hideZerosFlag] = !root.hideZeros
            }
            ChartToolButton {
                visible: !root.inDialog
                btnIcon: "open_in_full"
                text: qsTr("Open in full (Double click on chart)")
                onClicked: root.openFullRequested()
            }
            ChartInfoToolButton {
                visible: !root.inDialog
                hintText: qsTr("The stroke length distribution shows how deep are the strokes of your suspension.")
                          + "<br>" + qsTr("It's possible to evaluate how many times the suspension is compressing (and rebounding) with a specific stroke length.")
            }
        }
    }
}
