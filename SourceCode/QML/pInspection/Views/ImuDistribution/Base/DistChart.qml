import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/DialogCharts"
import "../../../../CustomControls/Advanced"
import "../../Interactors"

// The frame every distribution chart shares: one JolChart over a fixed x range with a left
// percentage axis that never drops below 4, its series made from a table (created as the
// chart's own QObject children, where the chart looks for its series), the tool row in the top
// right corner, the interactor, the hide-zero sequence and the reactions to the view's model,
// all switched off while the chart is disabled (as the report pages place it). The zoom
// functions serve the enlarged windows: an assignment replaces the bound value until the
// matching reset binds it again.
C_Container {
    id: base

    property alias chart: chart
    property alias axis: axis
    property alias interactor: interactor
    property alias tools: tools
    property alias hideZeroButton: hideZeroButton
    property alias openFullButton: openFullButton
    property alias updateCharts: updateCharts

    // The model the series read; the comparison tabs hand over the second run's.
    property QtObject runModel: Jol.run.mainData.model
    // A comparison tab's second run: the table rows marked `run: 2` read it, and the hide-zero
    // sequence recomputes it too while `secondModelInSequence` holds.
    property QtObject secondModel: null
    property bool secondModelInSequence: secondModel !== null
    // The chart's series as a table, one row each: x and y column, colour, the UiLogic flag
    // that shows it and, optionally, the ChartsVisibMgr flag its sensor needs as well and the
    // run it draws (2: the second model).
    property var seriesTable: []
    // The series made from the table, for the axis maximum, the aggregates and the interactor.
    property var series: []
    // Raised whenever the series' figures are taken anew.
    property int figuresRevision: 0

    property string xLabel: ""
    property int xDecimals: 1
    property int ticksCount: 5
    property int axisDecimals: 1
    // The default x range; a symmetric chart keeps xMax at -xMin and zooms on xMin.
    property real defaultXMin: 0
    property real defaultXMax: 1
    property bool symmetricX: false
    // The x axis ends past defaultXMax where bars with data of the series shown lie beyond it
    // (a histogram wider than its usual axis).
    property bool xReachesValues: false
    readonly property real valuesEnd: {
        var end = NaN
        if (figuresRevision >= 0) {
            for (var i = 0; i < series.length; ++i) {
                if (!series[i] || !series[i].shown)
                    continue
                var b = series[i].valuesEndX()
                if (isFinite(b))
                    end = isFinite(end) ? Math.max(end, b) : b
            }
        }
        return end
    }
    readonly property real reachedXMax: xReachesValues && isFinite(valuesEnd) ? Math.max(defaultXMax, valuesEnd)
                                                                             : defaultXMax

    property int chartType: JolChartItem.AreaSeries
    // The UiLogic hide-zero flag by name, the configuration name of its sequence and the
    // position (0 to 6) of its argument to the model's updatePositionDistribution; no flag
    // name: no hide zero.
    property string hideZeroFlag: ""
    readonly property bool hideZeros: hideZeroFlag !== "" && UiLogic[hideZeroFlag] === true
    property string hideZeroName: ""
    property int hideZeroArgument: -1
    // Off for a second instance of a chart (an enlarged window), so the model computes once.
    property bool runsSequences: true
    // The view model whose cycles repaint the chart, and the configuration names it answers
    // (undefined: every name).
    property QtObject viewModel: null
    property var configureNames

    property bool openFullVisible: true
    property string hintText: ""

    signal openFullRequested

    function updateJolChart() {
        chart.dirty = true
        chart.updateChart()
    }

    function applyJolSelection() {
        for (var i = 0; i < series.length; ++i) {
            if (series[i])
                series[i].updateAgregate()
        }
        ++figuresRevision
        chart.dirty = true
    }

    function renderJolChart() {
        applyJolSelection()
        updateJolChart()
    }

    // A figure that enters the axis counts as 0 when it is not finite.
    function finiteOrZero(v) {
        return isFinite(v) ? v : 0
    }

    function itemsMaximum() {
        var top = 4
        for (var i = 0; i < series.length; ++i) {
            var s = series[i]
            if (!s || !s.shown)
                continue
            top = Math.max(top, finiteOrZero(s.maxValue))
        }
        return top
    }

    function hideZeroSequence() {
        var args = [2, 2, 2, 2, 2, 2, 2]
        args[hideZeroArgument] = hideZeros ? 1 : 0
        JolSM.configurationName = hideZeroName
        JolSM.startConfiguration()
        var models = secondModel !== null && secondModelInSequence ? [runModel, secondModel] : [runModel]
        for (var m = 0; m < models.length; ++m) {
            models[m].updatePositionDistribution(args[0], args[1], args[2], args[3], args[4], args[5], args[6])
            models[m].updatePositionDistributionRange()
        }
        JolSM.endConfiguration()
    }

    // Whether a step in would close the range: what is left must be more than a rounding
    // error, as repeated decimal steps (0.1, 0.2) leave a remainder just above 0.
    function closes(end, step) {
        return end - step <= 1e-9 * step
    }

    // Zoom steps: +1 in, -1 out, 0 back to the default.
    function zoomX(direction, step) {
        if (direction === 0) {
            if (symmetricX)
                chart.xMin = Qt.binding(function () { return base.defaultXMin })
            else
                chart.xMax = Qt.binding(function () { return base.reachedXMax })
        } else if (direction > 0) {
            if (closes(chart.xMax, step))
                return
            if (symmetricX)
                chart.xMin += step
            else
                chart.xMax -= step
        } else if (symmetricX) {
            chart.xMin -= step
        } else {
            chart.xMax += step
        }
        updateJolChart()
    }

    function zoomY(direction, step) {
        if (direction === 0) {
            axis.axisMax = Qt.binding(function () { return axis.axisMaxVal })
        } else if (direction > 0) {
            if (closes(axis.axisMax, step))
                return
            axis.axisMax -= step
        } else {
            axis.axisMax += step
        }
        updateJolChart()
    }

    // One series per table row, made again when the table changes.
    function makeSeries() {
        for (var i = 0; i < series.length; ++i)
            series[i].destroy()
        var made = []
        for (var r = 0; r < seriesTable.length; ++r)
            made.push(seriesComponent.createObject(chart, { row: seriesTable[r] }))
        series = made
    }

    onSeriesTableChanged: makeSeries()
    Component.onCompleted: makeSeries()

    onChartTypeChanged: {
        if (enabled)
            updateCharts.start()
    }
    onHideZerosChanged: {
        if (enabled && runsSequences && hideZeroFlag !== "")
            hideZeroSequence()
    }

    Connections {
        target: base.enabled ? base.viewModel : null
        function onConfigureCharts(name) {
            if (base.configureNames === undefined || base.configureNames.indexOf(name) >= 0)
                base.applyJolSelection()
        }
        function onUpdateCharts(name) { base.chart.updateChart() }
        function onApplySelection(name) { base.applyJolSelection() }
    }

    Component {
        id: seriesComponent

        DistSeries {
            property var row: ({})

            model: row.run === 2 ? base.secondModel : base.runModel
            axis: base.axis
            chartType: base.chartType
            xColumn: row.x
            yColumn: row.y
            chartColor: row.color
            shown: UiLogic[row.flag] === true && (row.sensor === undefined || ChartsVisibMgr[row.sensor] === true)
        }
    }

    FunctionTimer {
        id: updateCharts
        onTriggered: base.updateJolChart()
    }

    JolChart {
        id: chart
        anchors.fill: parent
        // Off the container's rounded, clipped edge: the top tick and the x label stay whole.
        anchors.margins: 5
        rangeBehavior: JolChart.FullRange
        decimalNumbers: base.xDecimals
        ticksCount: base.ticksCount
        xLabel: base.xLabel
        showXLabel: true
        xMin: base.defaultXMin
        xMax: base.symmetricX ? -xMin : base.reachedXMax

        JolAxis {
            id: axis

            readonly property int axisMaxVal: Math.ceil(base.itemsMaximum())

            axisPosition: JolAxis.AxisLeft
            label: qsTr("Percentage") + " (%)"
            showLabel: true
            decimalNumbers: base.axisDecimals
            axisMin: 0
            axisMax: axisMaxVal
        }
    }

    JolInteractor {
        id: interactor
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        interactionType: JolInteractor.Type.BothAxis
        zoomEnabled: true
        chart: chart
        chartItems: base.series
    }

    // A double click anywhere on the chart opens it in full: on the axes and captions here, on
    // the plot through the interactor, which takes the clicks there.
    MouseArea {
        objectName: "openFullArea"
        anchors.fill: parent
        z: -1
        onDoubleClicked: base.openFullRequested()
    }
    Connections {
        target: interactor.mouseArea
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.LeftButton)
                base.openFullRequested()
        }
    }

    ChartToolsContainer {
        id: tools
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10

        Row {
            spacing: -1

            ChartToolButton {
                id: hideZeroButton
                visible: base.hideZeroFlag !== ""
                btnIcon: "hide_zeros"
                text: qsTr("Hide zeros")
                checked: base.hideZeros
                onClicked: UiLogic[base.hideZeroFlag] = !base.hideZeros
            }
            ChartToolButton {
                id: openFullButton
                visible: base.openFullVisible
                btnIcon: "open_in_full"
                text: qsTr("Open in full (Double click on chart)")
                onClicked: base.openFullRequested()
            }
            ChartInfoToolButton {
                visible: base.hintText !== ""
                hintText: base.hintText
            }
        }
    }
}
