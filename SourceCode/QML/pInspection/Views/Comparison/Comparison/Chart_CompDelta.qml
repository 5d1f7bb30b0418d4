import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Custom"
import "../../Interactors"

// The delta time over the compared distance: an area coloured by its sign, the comparison
// run's line over it and the main run's zero line. The left axis always holds 0.
C_Container {
    id: base

    property alias chart: chart
    property alias axis: axis
    property alias areaSeries: areaSeries
    property alias lineSeries: lineSeries
    property alias zeroLine: zeroLine
    property alias interactor: interactor
    property Flickable parentFlickable: null
    // Whether the chart follows selections and loads as they come (an enlarged copy only
    // while its window is open).
    property bool refreshing: true

    // No compared distance (an aborted comparison): an empty range, nothing drawn.
    readonly property real distance: jolComparison.distance > 0 ? jolComparison.distance : 0
    readonly property real rangeMax: finiteOr0(areaSeries.maxValueInRange)
    readonly property real rangeMin: finiteOr0(areaSeries.minValueInRange)
    // The axis holds 0 and the window's deltas over at least 0.01 s, widened evenly: its
    // ticks then read three labels or more whatever the delta (none yet, the same run
    // compared with itself, a few milliseconds).
    readonly property real minimumSpan: 0.01
    readonly property real dataMax: rangeMax < 0 ? 0 : rangeMax
    readonly property real dataMin: rangeMin > 0 ? 0 : rangeMin
    readonly property real widening: Math.max(0, (minimumSpan - (dataMax - dataMin)) / 2)
    readonly property real span: axis.axisMax - axis.axisMin

    // A figure entering the axis counts as 0 when it is not finite (an empty series).
    function finiteOr0(v) {
        return isFinite(v) ? v : 0
    }
    // x cut (not rounded) to a number of decimals.
    function cut(x, decimals) {
        var f = Math.pow(10, decimals)
        return Math.trunc(x * f) / f
    }
    // An eighth of the span, cut finer the smaller the span.
    function tickStep(s) {
        return cut(s / 8, s <= 0.1 ? 3 : s <= 1 ? 2 : 1)
    }
    function decimalsFor(s) {
        return s < 0.1 ? 3 : s < 1 ? 2 : 1
    }
    // Window figures of both delta series anew, then the picture when asked.
    function refresh(repaint) {
        chart.updateRangeAgregates()
        chart.dirty = true
        if (repaint)
            chart.updateChart()
    }

    JolChart {
        id: chart
        objectName: "compDeltaChart"
        anchors.fill: parent
        decimalNumbers: 0
        showXLabel: true
        xLabel: qsTr("Distance") + " (m)"
        xEdgeLeft: 0
        xEdgeRight: base.distance
        xMin: SelecMgr.selectionFromAxis * base.distance
        xMax: SelecMgr.selectionToAxis * base.distance

        JolAxis {
            id: axis
            objectName: "compDeltaAxis"
            axisPosition: JolAxis.AxisLeft
            label: qsTr("Gain / loss - Delta time") + " (s)"
            showLabel: true
            axisUnit: "s"
            tickStyle: JolAxis.TickStepStyle
            axisMax: base.dataMax + base.widening
            axisMin: base.dataMin - base.widening
            decimalNumbers: base.decimalsFor(base.span)
            tickCount: base.tickStep(base.span)
            bottomStartForTicks: Math.trunc(axisMin / tickCount) * tickCount
        }

        JolChartItem {
            id: areaSeries
            objectName: "compDeltaArea"
            model: jolModel
            axis: axis
            xColumn: DataFields.CommonDistanceAxis
            yColumn: DataFields.DeltaTime
            chartType: JolChartItem.AreaSeries
            distribution: JolChartItem.Scattered
            originValue: 0
            highlightPositivity: true
            positiveColor: Palette.compDeltaPos
            negativeColor: Palette.compDeltaNeg
            chartColor: Palette.compDeltaPos
            visible: base.distance > 0
            selectedRangeStart: UiLogic.runLoadCount >= 0 ? chart.getIndexForXRatio(SelecMgr.selectionFromAxis, areaSeries) : 0
            selectedRangeEnd: UiLogic.runLoadCount >= 0 ? chart.getIndexForXRatio(SelecMgr.selectionToAxis, areaSeries) : 0
        }

        JolChartItem {
            id: lineSeries
            objectName: "compDeltaLine"
            model: jolModel
            axis: axis
            xColumn: DataFields.CommonDistanceAxis
            yColumn: DataFields.DeltaTime
            chartType: JolChartItem.LineSeries
            distribution: JolChartItem.Scattered
            chartColor: Palette.run2
            penWidth: 2
            visible: base.distance > 0
            selectedRangeStart: areaSeries.selectedRangeStart
            selectedRangeEnd: areaSeries.selectedRangeEnd
        }

        AxisOrigin {
            id: zeroLine
            objectName: "compDeltaZero"
            axis: axis
            chartColor: Palette.run1
            penWidth: 2
            visible: base.distance > 0
        }
    }

    JolInteractor {
        id: interactor
        objectName: "compDeltaInteractor"
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        clip: true
        enabled: jolMainRun.isOpen && jolComparRun.isOpen
        // A closed enlarged copy's bar and labels follow no window.
        visible: base.refreshing
        interactionType: JolInteractor.Type.XAxisOnly
        parentFlickable: base.parentFlickable
        chart: chart
        // Without a compared run there is no delta: the empty series' label would read 0.00 s.
        chartItems: jolComparRun.isOpen ? [areaSeries] : []
    }

    CompChartRefresh {
        owner: base
        enabled: base.refreshing
    }
}
