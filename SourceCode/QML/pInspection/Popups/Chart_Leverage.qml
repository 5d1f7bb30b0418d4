import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The points of the current leverage table (wheel travel across, shock travel up) and its
// fitted curve. Every value it shows is a property of the table it is given.
Item {
    id: root

    property QtObject table: null
    property alias chart: chart
    property alias pointsItem: pointsItem
    property alias curveItem: curveItem

    // Fits the table, applies it to the assigned suspension and lets the views that show
    // suspension values redraw for the configuration "leverage".
    function updateLeverage() {
        JolSM.configurationName = "leverage"
        JolSM.startConfiguration()
        if (table)
            table.invokeUpdateInterpolation()
        redraw(false)
        JolSM.endConfiguration()
    }

    // The chart paints into a cached picture: a change of the table's values or flags is shown
    // once the picture is made again.
    function redraw(withStatistics) {
        chart.dirty = true
        chart.updateChart(false, withStatistics === true)
    }

    onTableChanged: redraw(false)
    onVisibleChanged: if (visible) redraw(false)

    Connections {
        target: root.table
        // A bike's leverage file was found for a run just opened.
        function onPlotAndInterpolateChart() {
            JolSM.startConfiguration()
            root.table.plot()
            root.table.invokeUpdateInterpolation()
            root.redraw(false)
            JolSM.endConfiguration()
        }
        // The fit reached a run after the configuration above rendered: the views render
        // again once the run's figures it asked for are in.
        function onFiguresAskedFor(model) {
            JolSM.configurationName = "leverage"
            JolSM.startConfiguration()
            SelecMgr.awaitFigures(model)
            JolSM.endConfiguration()
        }
        function onPlottedChanged() { root.redraw(false) }
        function onInterpolatedChanged() { root.redraw(false) }
    }

    JolChart {
        id: chart
        objectName: "leverageChart"
        anchors.fill: parent
        xMin: root.table ? root.table.minWheelT : 0
        xMax: root.table ? root.table.maxWheelT : 100
        xEdgeLeft: xMin
        xEdgeRight: xMax
        xLabel: qsTr("Wheel") + " (mm)"
        showXLabel: true
        decimalNumbers: 1
        rangeBehavior: JolChart.HighlightRange

        JolAxis {
            id: shockAxis
            axisPosition: JolAxis.AxisLeft
            axisMin: root.table ? root.table.minSuspT : 0
            axisMax: root.table ? root.table.maxSuspT : 100
            label: qsTr("Shock") + " (mm)"
            showLabel: true
            decimalNumbers: 0
        }

        // Empty rows sit at (-1, -1), outside a plotted table's ranges unless the table
        // holds no point besides them.
        JolChartItem {
            id: pointsItem
            objectName: "leveragePoints"
            axis: shockAxis
            model: root.table
            xColumn: DataFields.Suspension1
            yColumn: DataFields.SuspensionTime
            chartType: JolChartItem.ScatteredPoints
            distribution: JolChartItem.Scattered
            dataSize: 15
            selectedRangeStart: 0
            selectedRangeEnd: 15
            penWidth: 5
            chartColor: Palette.accent
            visible: root.table !== null && root.table.plotted
        }

        JolChartItem {
            id: curveItem
            objectName: "leverageCurve"
            axis: shockAxis
            model: root.table ? root.table.interpolationModel : null
            xColumn: DataFields.Suspension1
            yColumn: DataFields.SuspensionTime
            chartType: JolChartItem.LineSeries
            dataSize: 51
            selectedRangeStart: 0
            selectedRangeEnd: 51
            penWidth: 2
            chartColor: Palette.accent
            visible: root.table !== null && root.table.interpolated
        }
    }
}
