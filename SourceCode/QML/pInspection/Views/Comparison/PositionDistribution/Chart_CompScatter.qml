import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../Interactors"
import "../../PositionDistribution"
import "../../PositionDistribution/DistLabels.js" as Labels

// Both runs' samples of two columns against each other: per run every sample as a point (shown
// while either of its suspension flags is on) and the samples taken while a brake was on, masked
// by that run's own brake channels. With `withFits` each run has a least-squares line through
// the origin and a label with its slope; with `withOrigin` the origin cross is drawn and the
// mouse wheel zooms.
Item {
    id: root

    property QtObject viewModel: JolSM.compView
    // [run 1's, run 2's] UiLogic flag pairs: [fork, shock] and [front brake, rear brake].
    property var suspensionFlags: [["r1PDistForkChecked", "r1PDistShockChecked"],
                                   ["r2PDistForkChecked", "r2PDistShockChecked"]]
    property var brakeFlags: [["r1PDistFBrakeChecked", "r1PDistRBrakeChecked"],
                              ["r2PDistFBrakeChecked", "r2PDistRBrakeChecked"]]
    property int xColumn: DataFields.Suspension2
    property int yColumn: DataFields.Suspension1
    property bool withFits: false
    property bool withOrigin: false
    // The limits before the dialog's zoom steps.
    property real computedXMax: 100
    property bool symmetricX: false
    property real computedAxisMax: 100
    property bool symmetricY: false
    property alias chart: chart
    property alias axis: axis
    property alias zoomSteps: zoom
    property alias interactor: interactor
    property alias run1Label: label1
    property alias run2Label: label2
    // Each run's model and items.
    readonly property var runs: [
        { model: jolModel, scatter: scatter1, frontBrakes: front1, rearBrakes: rear1, fit: fit1 },
        { model: jolModel2, scatter: scatter2, frontBrakes: front2, rearBrakes: rear2, fit: fit2 }
    ]

    function flagOn(name) {
        return UiLogic[name] === true
    }
    function eitherShown(run) {
        return flagOn(suspensionFlags[run - 1][0]) || flagOn(suspensionFlags[run - 1][1])
    }
    function bothShown(run) {
        return flagOn(suspensionFlags[run - 1][0]) && flagOn(suspensionFlags[run - 1][1])
    }
    // Each run's least-squares line over all its rows, drawn through the origin.
    function refit() {
        if (!withFits)
            return
        for (var i = 0; i < runs.length; ++i) {
            var m = runs[i].model
            var rows = m ? m.getColumnLimit(xColumn) : 0
            var fit = m ? m.getBestFitForColumns(xColumn, yColumn, 0, rows) : Qt.point(NaN, NaN)
            runs[i].fit.place(Qt.point(fit.x, 0), 0, chart.xMax)
        }
    }
    function setMaskSizes() {
        for (var i = 0; i < runs.length; ++i) {
            var m = runs[i].model
            var size = m ? m.getColumnLimit(DataFields.BrakeTime) : 0
            runs[i].frontBrakes.maskDataSize = size
            runs[i].rearBrakes.maskDataSize = size
        }
    }
    function refresh() {
        setMaskSizes()
        refit()
        chart.dirty = true
    }
    function updateJolChart() {
        chart.dirty = true
        chart.updateChart()
    }
    function renderJolChart() {
        refresh()
        chart.updateChart()
    }

    JolChart {
        id: chart
        anchors.fill: parent
        xMax: root.computedXMax + zoom.xOffset
        xMin: root.symmetricX ? -xMax : 0
        decimalNumbers: 0
        rangeBehavior: JolChart.FullRange
        syncSelection: false
        onXMaxChanged: root.refit()

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            axisMax: root.computedAxisMax + zoom.yOffset
            axisMin: root.symmetricY ? -axisMax : 0
        }

        JolChartItem {
            id: scatter1
            objectName: "run1Scatter"
            model: jolModel
            axis: axis
            chartType: JolChartItem.ScatteredPoints
            chartColor: Palette.scattered
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: root.eitherShown(1)
        }
        JolChartItem {
            id: scatter2
            objectName: "run2Scatter"
            model: jolModel2
            axis: axis
            chartType: JolChartItem.ScatteredPoints
            chartColor: Palette.scattered
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: root.eitherShown(2)
        }
        DistBrakeOverlay {
            id: front1
            objectName: "run1FrontBrakes"
            brake: 1
            model: jolModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: root.flagOn(root.brakeFlags[0][0])
        }
        DistBrakeOverlay {
            id: rear1
            objectName: "run1RearBrakes"
            brake: 2
            model: jolModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: root.flagOn(root.brakeFlags[0][1])
        }
        DistBrakeOverlay {
            id: front2
            objectName: "run2FrontBrakes"
            brake: 1
            model: jolModel2
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            chartColor: Palette.comp_brake1
            visible: root.flagOn(root.brakeFlags[1][0])
        }
        DistBrakeOverlay {
            id: rear2
            objectName: "run2RearBrakes"
            brake: 2
            model: jolModel2
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            chartColor: Palette.comp_brake2
            visible: root.flagOn(root.brakeFlags[1][1])
        }
        DistFitLine {
            id: fit1
            objectName: "run1Fit"
            axis: axis
            chartColor: Palette.bestFitLine
            wanted: root.withFits && root.bothShown(1)
        }
        DistFitLine {
            id: fit2
            objectName: "run2Fit"
            axis: axis
            chartColor: Palette.bestFitLine2
            wanted: root.withFits && root.bothShown(2)
        }
        DistOrigin {
            objectName: "horizontalOrigin"
            axis: axis
            visible: root.withOrigin
        }
        DistOrigin {
            objectName: "verticalOrigin"
            axis: axis
            vertical: true
            visible: root.withOrigin
        }
    }

    // The slope labels: at the plot's right edge at the height where the line meets xMax, or
    // centred at the top when the line leaves the plot upwards (run 2's then 10 px down). Run
    // 2's moves 1 px below run 1's where the two would overlap.
    SlopeLabel {
        id: label1
        objectName: "run1FitLabel"
        host: root
        fit: fit1
        colour: Palette.bestFitLine
        topOffset: 0
    }
    SlopeLabel {
        id: label2
        objectName: "run2FitLabel"
        host: root
        fit: fit2
        colour: Palette.bestFitLine2
        topOffset: 10
        readonly property bool overlaps: label1.visible && x < label1.x + label1.width && label1.x < x + width
                                         && placedY < label1.y + label1.height && label1.y < placedY + height
        y: overlaps ? label1.y + label1.height + 1 : placedY
    }

    JolInteractor {
        id: interactor
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        enabled: root.withOrigin
        visible: enabled
        interactionType: JolInteractor.Type.None
        zoomEnabled: true
        chart: chart
    }

    DistZoom {
        id: zoom
        xStep: 1
        yStep: 1
        xLimit: chart.xMax
        yLimit: axis.axisMax
    }

    Connections {
        target: root.viewModel
        enabled: root.enabled
        function onConfigureCharts(name) {
            if (["suspension", "travel", "leverage"].indexOf(name) >= 0)
                root.refresh()
        }
        function onApplySelection() { root.refresh() }
        function onUpdateCharts() { chart.updateChart() }
    }
    Connections {
        target: jolModel2
        enabled: root.enabled
        function onLayoutChanged() { root.renderJolChart() }
    }

    // (Inline components see no ids of this document: the chart is handed over as `host`.)
    component SlopeLabel: Rectangle {
        property Item host
        property DistFitLine fit
        property color colour
        property real topOffset: 0
        readonly property var plot: host.chart.plotArea
        readonly property real lineTop: host.axis.axisMax > host.axis.axisMin
                                        ? (fit.a * host.chart.xMax - host.axis.axisMin) / (host.axis.axisMax - host.axis.axisMin) : 0
        readonly property bool leavesUpwards: lineTop > 1
        readonly property real placedY: leavesUpwards ? plot.y + topOffset
                                                      : Math.max(plot.y, Math.min(plot.y + plot.height * (1 - lineTop),
                                                                                  plot.y + plot.height - height))

        visible: host.withFits && jolMainRun.isOpen && fit.visible
        width: slope.implicitWidth + 20
        height: slope.implicitHeight
        radius: UiSettings.radiusL
        color: colour
        x: leavesUpwards ? plot.x + (plot.width - width) / 2 : plot.x + plot.width - width
        y: placedY

        Text {
            id: slope
            anchors.centerIn: parent
            text: UiSettings.fixed(parent.fit.a, 2)
            color: "black"
            font.family: UiSettings.fontFamily
            font.pixelSize: 14 * UiSettings.fontSizeRatio
        }
    }
}
