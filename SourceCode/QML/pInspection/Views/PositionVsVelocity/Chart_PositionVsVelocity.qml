import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Custom"
import "../Interactors"
import "../PositionDistribution"
import "../PositionDistribution/DistLabels.js" as Labels

// Velocity against position of every suspension, sample by sample. The series of each
// suspension exist for the four travel choices; the one matching the run's travel type and
// unit is drawn (type None draws none). A click shows the time of the point under the pointer.
// In shift mode the wheel moves the velocity axis by 100 mm/s a step instead of zooming; the
// user's fixed velocity axis ignores the zoom but not the shift.
// A comparison tab adds a second run: `runModel2` with its own colours and flags draws
// suspensions 1 and 2 beside the first run's.
Item {
    id: root

    property QtObject runModel: Jol.run.mainData.model
    property QtObject viewModel: JolSM.posVsVeloView
    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    property alias chart: chart
    property alias axis: axis
    property alias zoomSteps: zoom
    property alias interactor: interactor
    property alias shiftArea: shiftArea
    property var seriesColors: [Palette.susp1_t, Palette.susp2_t, Palette.susp3_t, Palette.susp4_t]
    property QtObject runModel2: null
    property var seriesColors2: []
    // Each run's series show by UiLogic flags named prefix + "Susp" + k + "Checked".
    property var flagPrefixes: ["posVelo", ""]
    // The user's fixed velocity axis and the shift mode (the comparison tab has neither).
    property bool userAxisAllowed: true
    property bool shiftAllowed: true
    property bool showOrigin: true
    property string xLabelText: (suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension position") : qsTr("Wheel position"))
                                + " " + (suspTravelUnit === SuspTravelUnit.Percent ? "%" : "(mm)")
    property string yLabelText: (suspTravelType === SuspTravelType.Wheel ? qsTr("Wheel velocity") : qsTr("Suspension velocity"))
                                + " (mm/s)"
    readonly property var series: [p1, p2, p3, p4, pm1, pm2, pm3, pm4, w1, w2, w3, w4, wm1, wm2, wm3, wm4]
    // The second run's suspensions 1 and 2, in the same order of travel choices.
    readonly property var series2: [r2p1, r2p2, r2pm1, r2pm2, r2w1, r2w2, r2wm1, r2wm2]
    readonly property var allSeries: series.concat(series2)

    readonly property var sections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property real xMaxValue: {
        if (suspTravelUnit !== SuspTravelUnit.Millim)
            return 100
        if (suspTravelType === SuspTravelType.Wheel)
            return Math.max(notesTravel(0, false), notesTravel(1, true))
        if (suspTravelType === SuspTravelType.Suspension)
            return Math.max(notesTravel(0, false), notesTravel(1, false))
        return 100
    }
    readonly property bool fixedAxis: userAxisAllowed && JolSettings.custom_suspVelo_enabled === true
    readonly property int axisMinValue: Math.trunc((fixedAxis ? Labels.finite(JolSettings.suspVelo_min)
                                                              : -50 + velocityExtreme("Min")) * chart.zoomLevel)
    readonly property int axisMaxValue: Math.trunc((fixedAxis ? Labels.finite(JolSettings.suspVelo_max)
                                                              : 50 + velocityExtreme("Max")) * chart.zoomLevel)
    property int shiftValue: 0

    function notesTravel(section, wheelTravel) {
        var s = sections && sections.length > section ? sections[section] : null
        return s ? Labels.finite(wheelTravel ? s.wheelTravel : s.suspTravel) : 0
    }
    // The smallest minimum ("Min") or largest maximum ("Max") velocity of the four suspensions.
    function velocityExtreme(kind) {
        if (!runModel)
            return 0
        var out = Labels.finite(runModel["susp1Velocity" + kind])
        for (var k = 2; k <= 4; ++k) {
            var v = Labels.finite(runModel["susp" + k + "Velocity" + kind])
            out = kind === "Min" ? Math.min(out, v) : Math.max(out, v)
        }
        return out
    }
    function updateJolChart() {
        chart.dirty = true
        chart.updateChart()
    }
    function applyJolSelection() {
        for (var i = 0; i < allSeries.length; ++i)
            allSeries[i].updateRangeAgregate()
        origin.rebuild()
        chart.dirty = true
    }
    function renderJolChart() {
        applyJolSelection()
        chart.updateChart()
    }

    objectName: "chartPositionVsVelocity"

    JolChart {
        id: chart
        anchors.fill: parent
        // Millions of points on a long run: drawn on the pool, the window going on meanwhile.
        paintsInBackground: true
        syncSelection: UiLogic.posVeloSyncSelec
        xMin: 0
        xMax: root.xMaxValue + zoom.xOffset
        decimalNumbers: 0
        xLabel: root.xLabelText
        onXMaxChanged: interactor.interactorVisible = false

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            label: root.yLabelText
            axisMin: (root.fixedAxis ? Labels.finite(JolSettings.suspVelo_min) : root.axisMinValue)
                     + root.shiftValue - zoom.yOffset
            axisMax: (root.fixedAxis ? Labels.finite(JolSettings.suspVelo_max) : root.axisMaxValue)
                     + root.shiftValue + zoom.yOffset
            tickStyle: JolAxis.TickStepStyle
            tickCount: 500
            bottomStartForTicks: parseInt(axisMin / 500) * 500
            onAxisMinChanged: interactor.interactorVisible = false
        }

        PvSeries { id: p1; host: root; susp: 1; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: p2; host: root; susp: 2; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: p3; host: root; susp: 3; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: p4; host: root; susp: 4; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: pm1; host: root; susp: 1; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: pm2; host: root; susp: 2; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: pm3; host: root; susp: 3; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: pm4; host: root; susp: 4; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: w1; host: root; susp: 1; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: w2; host: root; susp: 2; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: w3; host: root; susp: 3; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: w4; host: root; susp: 4; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: wm1; host: root; susp: 1; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }
        PvSeries { id: wm2; host: root; susp: 2; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }
        PvSeries { id: wm3; host: root; susp: 3; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }
        PvSeries { id: wm4; host: root; susp: 4; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }
        PvSeries { id: r2p1; host: root; run: 2; susp: 1; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: r2p2; host: root; run: 2; susp: 2; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Percent }
        PvSeries { id: r2pm1; host: root; run: 2; susp: 1; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: r2pm2; host: root; run: 2; susp: 2; type: SuspTravelType.Suspension; unit: SuspTravelUnit.Millim }
        PvSeries { id: r2w1; host: root; run: 2; susp: 1; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: r2w2; host: root; run: 2; susp: 2; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Percent }
        PvSeries { id: r2wm1; host: root; run: 2; susp: 1; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }
        PvSeries { id: r2wm2; host: root; run: 2; susp: 2; type: SuspTravelType.Wheel; unit: SuspTravelUnit.Millim }

        // The long lines are on their way.
        LoadingSpinner {
            objectName: "posVeloBusyIndicator"
            anchors.centerIn: parent
            width: 64
            visible: chart.painting
            loading: visible
        }

        DistOrigin {
            id: origin
            objectName: "origin"
            axis: axis
            chartColor: Palette.redOrigin
            visible: root.showOrigin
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
        chartItems: root.allSeries
        onRelativeMouseCoord: function (relX, relY) {
            interactorData = chart.timeFromChart(root.allSeries, relX, relY)
        }
    }

    // In shift mode the wheel moves the velocity axis; clicks still reach the interactor.
    MouseArea {
        id: shiftArea
        objectName: "shiftArea"
        anchors.fill: parent
        visible: root.shiftAllowed && UiLogic.posVeloShiftChart
        enabled: visible
        acceptedButtons: Qt.NoButton
        onWheel: function (wheel) {
            root.shiftValue += wheel.angleDelta.y > 0 ? 100 : -100
            repaintTimer.restart()
        }
    }

    DistZoom {
        id: zoom
        xStep: 10
        yStep: 200
        xLimit: chart.xMax
        yLimit: axis.axisMax
    }

    FunctionTimer {
        id: repaintTimer
        onTriggered: root.updateJolChart()
    }

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onPosVeloSyncSelecChanged() { repaintTimer.restart() }
        function onPosVeloChartTypeChanged() { repaintTimer.restart() }
    }

    Connections {
        target: root.viewModel
        enabled: root.enabled
        function onApplySelection() { root.applyJolSelection() }
        function onUpdateCharts() { chart.updateChart() }
    }

    // One series of suspension `susp` of run `run` for one travel type and unit. (Inline
    // components see no ids of this document: the chart is handed over as `host`.)
    component PvSeries: JolChartItem {
        property Item host
        property int run: 1
        property int susp: 1
        property int type: SuspTravelType.Suspension
        property int unit: SuspTravelUnit.Percent
        readonly property string wheelPart: type === SuspTravelType.Wheel ? "_Wheel" : ""

        readonly property string flag: host.flagPrefixes[run - 1] + "Susp" + susp + "Checked"

        model: run === 2 ? host.runModel2 : host.runModel
        axis: host.axis
        chartType: UiLogic.posVeloChartType
        chartColor: (run === 2 ? host.seriesColors2 : host.seriesColors)[susp - 1] || Palette.foreground
        xColumn: DataFields["Suspension" + susp + wheelPart + (unit === SuspTravelUnit.Millim ? "_mm" : "")]
        yColumn: DataFields["SuspensionVelocity" + susp + wheelPart]
        visible: false

        Binding on visible {
            value: model !== null && UiLogic[flag] === true && host.suspTravelType === type
                   && host.suspTravelUnit === unit
            delayed: true
        }
    }
}
