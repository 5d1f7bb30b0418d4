import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "DistLabels.js" as Labels

// The histogram chart the distribution views share: up to eight series over one x column (the
// whole run's histograms, then the selection's), each shown by its flag through a delayed
// binding, and one percentage axis from 0 to the largest series on show, never below 4.
// It answers its view model's cycles only while enabled: the report pages place these charts
// with enabled false and call renderJolChart() themselves.
//
// A comparison tab draws both runs in one chart: the series from `run2From` on read
// `runModel2`, each in its own colour.
Item {
    id: root

    property QtObject runModel: Jol.run.mainData.model
    property QtObject runModel2: null
    property int run2From: series.length
    property QtObject viewModel: null
    property alias chart: chart
    property alias axis: axis
    property alias zoomSteps: zoom
    readonly property var series: [s0, s1, s2, s3, s4, s5, s6, s7]
    // The vertical origin line (x = 0) and the four cutoff lines: declared here because the
    // chart finds its series among its own children only; a view turns them on.
    property bool showVerticalOrigin: false
    property bool showCutoffs: false
    property alias origin: origin
    readonly property var cutoffLines: [c0, c1, c2, c3]

    property int xColumn: DataFields.PositionDistribution_xAxis
    // Per series: its y column (-1: unused), colour and flag.
    property var yColumns: []
    property var colors: []
    property var flags: []
    property int chartType: JolChartItem.AreaSeries
    property int rangeStart: 0
    // Configuration names after which the series recompute their aggregates.
    property var configurationNames: ["suspension", "travel", "leverage"]
    // The axis maximum before the dialog's zoom steps: the highest bar of the series shown,
    // whole run or selection alike.
    readonly property real computedAxisMax: {
        var top = 4
        for (var i = 0; i < series.length; ++i) {
            if (series[i].used && flags[i] === true)
                top = Math.max(top, Labels.finite(series[i].maxValue))
        }
        return Math.ceil(top)
    }
    // Raised whenever the series' figures are taken anew.
    property int figuresRevision: 0
    // Where the bars with data of the series shown begin and end along x (NaN without any):
    // an x axis reaches them.
    readonly property var valuesExtent: {
        var start = NaN
        var end = NaN
        if (figuresRevision >= 0) {
            for (var i = 0; i < series.length; ++i) {
                if (!series[i].used || flags[i] !== true)
                    continue
                var a = series[i].valuesStartX()
                var b = series[i].valuesEndX()
                if (isFinite(a))
                    start = isFinite(start) ? Math.min(start, a) : a
                if (isFinite(b))
                    end = isFinite(end) ? Math.max(end, b) : b
            }
        }
        return [start, end]
    }
    readonly property real valuesStart: valuesExtent[0]
    readonly property real valuesEnd: valuesExtent[1]

    // The end of an x axis that starts at 0 and spans at least `nominal`: it reaches the end of
    // the bars shown.
    function reachUp(nominal) {
        return Math.max(nominal, isFinite(valuesEnd) ? valuesEnd : 0)
    }
    // The half span of an x axis centred on 0 of at least `nominal`: it reaches the bars shown
    // on both sides.
    function reachBothWays(nominal) {
        return Math.max(nominal, isFinite(valuesStart) ? -valuesStart : 0, isFinite(valuesEnd) ? valuesEnd : 0)
    }

    // Extra work of a selection cycle (the velocity chart rebuilds its origin there).
    signal selectionApplied

    function updateJolChart() {
        chart.dirty = true
        chart.updateChart()
    }
    function updateAggregates() {
        for (var i = 0; i < series.length; ++i) {
            if (!series[i].used)
                continue
            series[i].updateAgregate()
        }
        ++figuresRevision
    }
    function modelOf(i) {
        return i >= run2From ? runModel2 : runModel
    }
    function applyJolSelection() {
        for (var i = 0; i < series.length; ++i) {
            var m = modelOf(i)
            if (series[i].used)
                series[i].dataSize = m ? m.getColumnLimit(xColumn) : 0
        }
        updateAggregates()
        if (showVerticalOrigin)
            origin.rebuild()
        selectionApplied()
        chart.dirty = true
    }
    function renderJolChart() {
        applyJolSelection()
        chart.updateChart()
    }
    function repaintLater() {
        repaintTimer.restart()
    }

    JolChart {
        id: chart
        anchors.fill: parent
        decimalNumbers: 0
        rangeBehavior: JolChart.FullRange
        syncSelection: false

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            label: qsTr("Percentage") + " (%)"
            decimalNumbers: 1
            axisMin: 0
            axisMax: root.computedAxisMax + zoom.yOffset
        }

        HistogramSeries { id: s0; index: 0; host: root }
        HistogramSeries { id: s1; index: 1; host: root }
        HistogramSeries { id: s2; index: 2; host: root }
        HistogramSeries { id: s3; index: 3; host: root }
        HistogramSeries { id: s4; index: 4; host: root }
        HistogramSeries { id: s5; index: 5; host: root }
        HistogramSeries { id: s6; index: 6; host: root }
        HistogramSeries { id: s7; index: 7; host: root }

        DistOrigin {
            id: origin
            objectName: "verticalOrigin"
            vertical: true
            axis: axis
            visible: root.showVerticalOrigin
        }
        CutoffLine { id: c0; host: root; objectName: "cutoffLine1"; chartColor: Palette.accent }
        CutoffLine { id: c1; host: root; objectName: "cutoffLine2"; chartColor: Palette.accent }
        CutoffLine { id: c2; host: root; objectName: "cutoffLine3"; chartColor: Palette.foreground }
        CutoffLine { id: c3; host: root; objectName: "cutoffLine4"; chartColor: Palette.foreground }
    }

    DistZoom {
        id: zoom
        xLimit: chart.xMax
        yLimit: axis.axisMax
    }

    FunctionTimer {
        id: repaintTimer
        onTriggered: root.updateJolChart()
    }

    Connections {
        target: root.viewModel
        enabled: root.enabled
        function onConfigureCharts(name) {
            if (root.configurationNames.indexOf(name) < 0)
                return
            root.updateAggregates()
            chart.dirty = true
        }
        function onUpdateCharts() { chart.updateChart() }
        function onApplySelection() { root.applyJolSelection() }
    }

    // A cutoff at a whole number of mm/s; 0 draws none. (Inline components see no ids of
    // this document: the chart is handed over as `host`.)
    component CutoffLine: DistTableLine {
        property Item host
        property int value: 0

        axis: host.axis
        penWidth: 2
        visible: host.showCutoffs && value !== 0
        onValueChanged: setRows([{ "x": value, "y": -100000 }, { "x": value, "y": 100000 }])
    }

    component HistogramSeries: JolChartItem {
        property Item host
        property int index
        readonly property bool used: host && index < host.yColumns.length && host.yColumns[index] >= 0

        model: used ? host.modelOf(index) : null
        axis: host.axis
        xColumn: host.xColumn
        yColumn: used ? host.yColumns[index] : DataFields.SuspensionTime
        chartColor: host.colors[index] !== undefined ? host.colors[index] : Palette.foreground
        chartType: host.chartType
        penWidth: 2
        selectedRangeStart: host.rangeStart
        visible: false

        Binding on visible {
            value: used && host.flags[index] === true
            delayed: true
        }
    }
}
