import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Basics"
import "DistLabels.js" as Labels
import "../../../CustomControls/Custom"

// Front against rear travel, sample by sample, with the braking overlays and the least-squares
// line and its slope. With "Synchronize selection" the points and the fit cover the selection
// only. Answers its view model only while enabled (the report pages place it disabled).
Item {
    id: root

    property QtObject runModel: Jol.run.mainData.model
    property QtObject viewModel: JolSM.posDistView
    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    property alias chart: chart
    property alias axis: axis
    property alias zoomSteps: zoom
    property alias fitLine: fitLine
    property alias fitLabel: fitLabel
    readonly property alias scatterPercent: scatterPercent
    readonly property alias scatterMillim: scatterMillim

    readonly property bool percent: suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool wheel: suspTravelType !== SuspTravelType.Suspension
    readonly property string travelSuffix: (wheel ? "_Wheel" : "")
    readonly property int xColumn: DataFields["Suspension2" + travelSuffix + (percent ? "" : "_mm")]
    readonly property int yColumn: DataFields["Suspension1" + travelSuffix + (percent ? "" : "_mm")]
    readonly property var sections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property real computedXMax: percent ? 100 : notesTravel(1, true)
    readonly property real computedAxisMax: percent ? 100 : notesTravel(0, false)
    readonly property JolChartItem shownScatter: percent ? scatterPercent : scatterMillim

    function notesTravel(section, wheelTravel) {
        var s = sections && sections.length > section ? sections[section] : null
        return s ? Labels.finite(wheelTravel ? s.wheelTravel : s.suspTravel) : 0
    }

    // The least-squares line over the samples on show: the selection's with sync on, all
    // samples else.
    function refit() {
        if (!runModel)
            return
        var size = shownScatter.dataSize
        var start = 0
        var end = size
        if (UiLogic.pDistSyncSelec) {
            start = Math.trunc(SelecMgr.selectionFromAxis * size)
            end = Math.trunc(SelecMgr.selectionToAxis * size)
        }
        fitLine.place(runModel.getBestFitForColumns(xColumn, yColumn, start, end), chart.xMin, chart.xMax)
    }
    function setMaskSizes() {
        var size = runModel ? runModel.getColumnLimit(DataFields.BrakeTime) : 0
        frontBrakes.maskDataSize = size
        rearBrakes.maskDataSize = size
    }
    function updateJolChart() {
        chart.dirty = true
        chart.updateChart()
    }
    function renderJolChart() {
        setMaskSizes()
        refit()
        chart.dirty = true
        chart.updateChart()
    }

    objectName: "chartDistributionView"

    JolChart {
        id: chart
        // The whole of a long run: its points found and drawn on the pool, the window going on.
        paintsInBackground: true
        anchors.fill: parent
        xMin: 0
        xMax: root.computedXMax + zoom.xOffset
        decimalNumbers: 0
        // Synchronised, the dots (braking ones included) cover the selection, as the fit does.
        rangeBehavior: UiLogic.pDistSyncSelec ? JolChart.ZoomToRange : JolChart.FullRange
        syncSelection: UiLogic.pDistSyncSelec
        ticksCount: UiLogic.pDistMoreGrids ? 9 : 5
        xLabel: (root.wheel ? qsTr("Rear wheel travel") : qsTr("Rear suspension travel"))
                + " " + (root.percent ? "(%)" : "(mm)")

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            label: (root.wheel ? qsTr("Front wheel travel") : qsTr("Front suspension travel"))
                   + " " + (root.percent ? "(%)" : "(mm)")
            axisMin: 0
            axisMax: root.computedAxisMax + zoom.yOffset
        }

        JolChartItem {
            id: scatterPercent
            objectName: "scatterPercent"
            model: root.runModel
            axis: axis
            chartType: JolChartItem.ScatteredPoints
            chartColor: Palette.scattered
            xColumn: DataFields["Suspension2" + root.travelSuffix]
            yColumn: DataFields["Suspension1" + root.travelSuffix]
            visible: root.percent
        }
        JolChartItem {
            id: scatterMillim
            objectName: "scatterMillim"
            model: root.runModel
            axis: axis
            chartType: JolChartItem.ScatteredPoints
            chartColor: Palette.scattered
            xColumn: DataFields["Suspension2" + root.travelSuffix + "_mm"]
            yColumn: DataFields["Suspension1" + root.travelSuffix + "_mm"]
            visible: !root.percent
        }
        DistBrakeOverlay {
            id: frontBrakes
            objectName: "frontBrakes"
            brake: 1
            model: root.runModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: UiLogic.pDistFBrakeChecked
        }
        DistBrakeOverlay {
            id: rearBrakes
            objectName: "rearBrakes"
            brake: 2
            model: root.runModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: UiLogic.pDistRBrakeChecked
        }
        DistFitLine {
            id: fitLine
            objectName: "fitLine"
            axis: axis
        }

        // The long series are on their way.
        LoadingSpinner {
            anchors.centerIn: parent
            width: 64
            visible: chart.painting
            loading: visible
        }
    }

    // The slope of the fitted line, beside the line's right end, or at the top middle when the
    // line leaves the plot through its top.
    Rectangle {
        id: fitLabel
        objectName: "fitLabel"

        readonly property real itemY: chart.height * (1 - chart.xMax * fitLine.a / axis.axisMax)

        visible: Jol.run.mainData.isOpen && fitLine.valid
        width: fitText.implicitWidth + 20
        height: fitText.implicitHeight
        radius: UiSettings.radiusL
        color: Palette.susp1
        x: itemY > 0 ? chart.width - 70 : chart.width / 2
        // A falling line would put the label below the chart, out of sight: it stays inside.
        y: itemY < 0 ? 10 : Math.min(itemY, chart.height - height)

        Text {
            id: fitText
            anchors.centerIn: parent
            text: UiSettings.fixed(fitLine.a, 2)
            color: "black"
            font.family: UiSettings.fontFamily
            font.pixelSize: 14 * UiSettings.fontSizeRatio
        }
    }

    DistZoom {
        id: zoom
        xStep: 5
        yStep: 5
        xLimit: chart.xMax
        yLimit: axis.axisMax
    }

    FunctionTimer {
        id: syncTimer
        onTriggered: {
            root.refit()
            root.updateJolChart()
        }
    }

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onPDistSyncSelecChanged() { syncTimer.restart() }
    }

    Connections {
        target: root.viewModel
        enabled: root.enabled
        function onConfigureCharts() {
            root.refit()
            chart.dirty = true
        }
        function onUpdateCharts() { chart.updateChart() }
        function onApplySelection() {
            root.setMaskSizes()
            root.refit()
            chart.dirty = true
        }
    }
}
