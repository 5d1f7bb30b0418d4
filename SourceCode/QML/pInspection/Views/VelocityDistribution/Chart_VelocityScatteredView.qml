import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "../Interactors"
import "../PositionDistribution"
import "../PositionDistribution/DistLabels.js" as Labels
import "../../../CustomControls/Custom"

// Front against rear suspension velocity, sample by sample, with the braking overlays, the
// origin cross and one least-squares line per quadrant. The fits always cover the whole run;
// "Synchronize selection" narrows the points drawn only. The x range follows the rear
// compression maximum of the selection, rounded up to the next 1000 mm/s.
Item {
    id: root

    property QtObject runModel: Jol.run.mainData.model
    property QtObject viewModel: JolSM.veloDistView
    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    property alias chart: chart
    property alias axis: axis
    property alias zoomSteps: zoom
    property alias scatter: scatter
    property alias interactor: interactor
    // The quadrant lines: rear positive and front positive, rear positive and front negative,
    // rear negative and front positive, rear negative and front negative.
    readonly property var fitLines: [fitPP, fitPN, fitNP, fitNN]

    readonly property bool wheel: suspTravelType !== SuspTravelType.Suspension
    readonly property int xColumn: wheel ? DataFields.SuspensionVelocity2_Wheel : DataFields.SuspensionVelocity2
    readonly property int yColumn: wheel ? DataFields.SuspensionVelocity1_Wheel : DataFields.SuspensionVelocity1
    readonly property real rearCompressionMax: runModel ? Labels.finite(runModel.susp2CompressionMax) : 0
    readonly property real frontCompressionMax: runModel ? Labels.finite(runModel.susp1CompressionMax) : 0
    readonly property real computedXMax: parseInt(1 + rearCompressionMax / 1000) * 1000 * chart.zoomLevel
    readonly property real computedAxisMax: frontCompressionMax * chart.zoomLevel

    function refit() {
        if (!runModel)
            return
        // The lines of the rear-positive quadrants run from 0 to the right edge, the others from
        // the left edge to 0.
        var fits = runModel.getBestFitsPerQuarter(xColumn, yColumn, 0, scatter.dataSize)
        for (var i = 0; i < 4; ++i) {
            if (i < 2)
                fitLines[i].place(fits[i], 0, chart.xMax)
            else
                fitLines[i].place(fits[i], chart.xMin, 0)
        }
    }
    function rebuildOrigin() {
        horizontalOrigin.rebuild()
        verticalOrigin.rebuild()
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
        rebuildOrigin()
        chart.dirty = true
        chart.updateChart()
    }

    objectName: "chartVelocityScatteredView"

    JolChart {
        id: chart
        // The whole of a long run: its points found and drawn on the pool, the window going on.
        paintsInBackground: true
        anchors.fill: parent
        xMax: root.computedXMax + zoom.xOffset
        xMin: -xMax
        decimalNumbers: 0
        rangeBehavior: JolChart.FullRange
        syncSelection: UiLogic.vDistSyncSelec
        ticksCount: UiLogic.vDistMoreGrids ? 9 : 5
        xLabel: "<--- " + qsTr("Rebound") + "            "
                + (root.wheel ? qsTr("Rear wheel speed") : qsTr("Shock speed")) + " (mm/s)"
                + "            " + qsTr("Compression") + " --->"

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            label: "<--- " + qsTr("Rebound") + "            "
                   + (root.wheel ? qsTr("Front wheel speed") : qsTr("Fork speed")) + " (mm/s)"
                   + "            " + qsTr("Compression") + " --->"
            axisMax: root.computedAxisMax + zoom.yOffset
            axisMin: -axisMax
            tickStyle: JolAxis.TickStepStyle
            tickCount: 1000
            bottomStartForTicks: parseInt(axisMin / 1000) * 1000
        }

        JolChartItem {
            id: scatter
            objectName: "velocityScatter"
            model: root.runModel
            axis: axis
            chartType: JolChartItem.ScatteredPoints
            chartColor: Palette.scattered
            xColumn: root.xColumn
            yColumn: root.yColumn
        }
        DistBrakeOverlay {
            id: frontBrakes
            objectName: "frontBrakes"
            brake: 1
            model: root.runModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: UiLogic.vDistFBrakeChecked
        }
        DistBrakeOverlay {
            id: rearBrakes
            objectName: "rearBrakes"
            brake: 2
            model: root.runModel
            axis: axis
            xColumn: root.xColumn
            yColumn: root.yColumn
            visible: UiLogic.vDistRBrakeChecked
        }
        DistFitLine { id: fitPP; objectName: "fitLine1"; axis: axis }
        DistFitLine { id: fitPN; objectName: "fitLine2"; axis: axis }
        DistFitLine { id: fitNP; objectName: "fitLine3"; axis: axis }
        DistFitLine { id: fitNN; objectName: "fitLine4"; axis: axis }
        DistOrigin { id: horizontalOrigin; objectName: "horizontalOrigin"; axis: axis }
        DistOrigin { id: verticalOrigin; objectName: "verticalOrigin"; axis: axis; vertical: true }

        // The long series are on their way.
        LoadingSpinner {
            anchors.centerIn: parent
            width: 64
            visible: chart.painting
            loading: visible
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
        chartItems: [scatter]
    }

    DistZoom {
        id: zoom
        xStep: 100
        yStep: 100
        xLimit: chart.xMax
        yLimit: axis.axisMax
    }

    FunctionTimer {
        id: syncTimer
        onTriggered: root.updateJolChart()
    }

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onVDistSyncSelecChanged() { syncTimer.restart() }
    }

    Connections {
        target: root.viewModel
        enabled: root.enabled
        function onConfigureCharts() { chart.dirty = true }
        function onUpdateCharts() {
            root.refit()
            chart.updateChart()
        }
        // The state machine follows every applied selection with updateCharts, which refits:
        // the whole-run fits are not computed twice per change.
        function onApplySelection() {
            root.rebuildOrigin()
            chart.dirty = true
        }
    }
}
