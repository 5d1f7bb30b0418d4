import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/DialogCharts"
import "../../Interactors"

// Both runs' channels over the compared distance. Every channel is described once in
// `channels` and drawn twice: run 1 from the main run's model over its distance, run 2 from
// the comparison run's model (with its row shift) over its own. The axes come from `axisTable`
// the same way. The interactor labels run 2's series beside run 1's, or drags run 2.
C_Container {
    id: base

    property alias chart: chart
    property alias interactor: interactor
    property alias dragTimeLabel: compDragTime
    property alias seriesRepeater: seriesRepeater
    property alias axisRepeater: axisRepeater
    // The enlarged copy carries its own alignment toggle.
    property bool enlarged: false
    property Flickable parentFlickable: null
    // Whether the chart follows selections and loads as they come (an enlarged copy only
    // while its window is open).
    property bool refreshing: true

    // The series of each run, in the order of `channels`.
    property var run1Series: []
    property var run2Series: []

    // No compared distance (an aborted comparison): an empty range, nothing drawn.
    readonly property real distance: jolComparison.distance > 0 ? jolComparison.distance : 0
    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool bothOpen: jolMainRun.isOpen && jolComparRun.isOpen

    // One entry per channel: its name, the UiLogic flags of run 1 and run 2, the y column,
    // the colour roles of run 1 and run 2, the axis, how it is drawn, and when its travel type
    // shows it. Velocity and later channels follow their flags one event-loop pass late.
    readonly property var channels: [
        { name: "fork", flags: flagPair("compR", "ForkChecked"), column: function () { return travelColumn(1) },
          colours: twin("susp1"), axis: "travel", scattered: true },
        { name: "shock", flags: flagPair("compR", "ShockChecked"), column: function () { return travelColumn(2) },
          colours: twin("susp2"), axis: "travel", scattered: true },
        { name: "forkVelocity", flags: flagPair("compR", "VForkChecked"), column: fixed("SuspensionVelocity1"),
          colours: twin("susp1"), axis: "velocity", dashed: true, delayed: true, averages: [1, 1] },
        { name: "shockVelocity", flags: flagPair("compR", "VShockChecked"), column: fixed("SuspensionVelocity2"),
          colours: twin("susp2"), axis: "velocity", dashed: true, delayed: true, averages: [2, 2],
          shown: function () { return !base.wheel } },
        { name: "rearWheelVelocity", flags: flagPair("compR", "VShockChecked"), column: fixed("SuspensionVelocity2_Wheel"),
          colours: twin("susp2"), axis: "velocity", dashed: true, delayed: true, averages: [2, 0],
          shown: function () { return base.wheel } },
        { name: "speedSensor1", flags: flagPair("compR", "SpeedSensorChecked"), column: fixed("SensorSpeed1"),
          colours: twin("speedSensor1"), axis: "speed", delayed: true },
        { name: "speedSensor2", flags: flagPair("compR", "SpeedSensor2Checked"), column: fixed("SensorSpeed2"),
          colours: twin("speedSensor2"), axis: "speed", delayed: true },
        { name: "gpsSpeed", flags: flagPair("compR", "SpeedGpsChecked"), column: fixed("GpsSpeed"),
          colours: twin("gpsSpeed"), axis: "speed", dashed: true, delayed: true },
        { name: "brake1", flags: flagPair("compR", "Brake0Checked"), column: fixed("Brake1"),
          colours: ["brake1_t", "comp_brake1"], axis: "brakes", area: true, delayed: true },
        { name: "brake2", flags: flagPair("compR", "Brake1Checked"), column: fixed("Brake2"),
          colours: ["brake2_t", "comp_brake2"], axis: "brakes", area: true, delayed: true },
        { name: "accTotal", flags: flagPair("compR", "IntAccTotChecked"), column: fixed("InternalAccTotal"),
          colours: twin("internalAccTotal"), axis: "accTotal", delayed: true },
        imuChannel("Acc", "X"), imuChannel("Acc", "Y"), imuChannel("Acc", "Z"),
        imuChannel("Gyro", "X"), imuChannel("Gyro", "Y"), imuChannel("Gyro", "Z"),
        externalChannel(1), externalChannel(2), externalChannel(3),
        { name: "steering", flags: flagPair("r", "Steering1Checked"), column: fixed("Steering"),
          colours: twin("steeringPos1"), axis: "steering", delayed: true }
    ]

    // The axes, left ones first; each is shown while a series on it is switched on for either
    // run, the travel axes by the unit instead.
    readonly property var axisTable: [
        { key: "travelPercent", left: true, unit: "%", label: function () { return qsTr("Percentage") + " (%)" },
          range: function () { return [0, 100] }, shown: function () { return base.percent } },
        { key: "travelMm", left: true, unit: "mm",
          label: function () {
              return (base.wheel ? qsTr("Front/Rear wheel use") : qsTr("Fork/Shock use")) + " (mm)"
          },
          range: function () { return [0, base.travelAxisMax()] }, shown: function () { return !base.percent } },
        { key: "velocity", unit: "mm/s", step: 1000,
          label: function () {
              return (base.wheel ? qsTr("Front/Rear wheel speed") : qsTr("Fork/Shock speed")) + " (mm/s)"
          },
          range: function () {
              if (JolSettings.custom_suspVelo_enabled)
                  return [JolSettings.suspVelo_min, JolSettings.suspVelo_max]
              return [base.extremeOfModel("VelocityMin", Math.min), base.extremeOfModel("VelocityMax", Math.max)]
          } },
        { key: "speed", unit: "km/h", label: function () { return qsTr("Speed") + " (km/h)" },
          range: function () { return [0, base.speedAxisMax()] } },
        { key: "brakes", unit: "", label: function () { return qsTr("Brakes") },
          range: function () { return [0, 1] } },
        { key: "accTotal", unit: "g", label: function () { return qsTr("Acc total") + " g" },
          range: function () { return [0, 25] } },
        { key: "acc", unit: "g", label: function () { return qsTr("Acc") + " g" },
          range: function () {
              return JolSettings.custom_internalImu_enabled ? [JolSettings.internalImu_min, JolSettings.internalImu_max]
                                                            : [-16, 16]
          } },
        { key: "gyro", unit: "°/s", label: function () { return qsTr("Gyroscope") + " °/s" },
          range: function () { return [-250, 250] } },
        { key: "externalAcc", unit: "g", label: function () { return qsTr("External acc.") + " (g)" },
          range: function () {
              if (JolSettings.custom_externalAcc1Axis_100g_enabled)
                  return [JolSettings.externalAcc1Axis_100g_min, JolSettings.externalAcc1Axis_100g_max]
              return [base.seriesExtreme("externalAcc", "minValueInRange", Math.min),
                      base.seriesExtreme("externalAcc", "maxValueInRange", Math.max)]
          } },
        { key: "steering", unit: "deg", label: function () { return qsTr("Steering") + " deg" },
          range: function () { return [-100, 100] } }
    ]

    function flagPair(prefix, suffix) {
        return [prefix + "1" + suffix, prefix + "2" + suffix]
    }
    function twin(role) {
        return [role, "comp_" + role]
    }
    function fixed(columnName) {
        return function () { return DataFields[columnName] }
    }
    function imuChannel(kind, axisName) {
        return { name: "int" + kind + axisName, flags: flagPair("compR", "Int" + kind + axisName + "Checked"),
                 column: fixed("Internal" + kind + axisName), colours: twin("internal" + kind + axisName),
                 axis: kind === "Acc" ? "acc" : "gyro", delayed: true }
    }
    function externalChannel(n) {
        return { name: "externalAcc" + n, flags: flagPair("r", "ExternalAcc" + n + "Checked"),
                 column: fixed("ExternalAcc" + n + "_100g"), colours: twin("externalAcc" + n + "_100g"),
                 axis: "externalAcc", delayed: true }
    }
    function travelColumn(n) {
        return DataFields["Suspension" + n + (wheel ? "_Wheel" : "") + (percent ? "" : "_mm")]
    }

    // A figure entering an axis counts as 0 when it is not finite (an empty series).
    function finiteOr0(v) {
        return isFinite(v) ? v : 0
    }
    // The fork travel of a run's notes (mm), 0 when it has none.
    function forkTravel(run) {
        var sections = run.notes && run.notes.notesData ? run.notes.notesData.suspWheelSection : null
        return sections && sections.length > 0 && sections[0] ? sections[0].suspTravel : 0
    }
    function travelAxisMax() {
        if (!jolMainRun.isOpen)
            return 1000
        var m = forkTravel(jolMainRun)
        return jolComparRun.isOpen ? Math.max(m, forkTravel(jolComparRun)) : m
    }
    // The least or greatest of the main run's four suspension figures of a kind.
    function extremeOfModel(suffix, pick) {
        var v = finiteOr0(jolModel["susp1" + suffix])
        for (var n = 2; n <= 4; ++n)
            v = pick(v, finiteOr0(jolModel["susp" + n + suffix]))
        return v
    }
    // The least or greatest window figure of the series of both runs on an axis.
    function seriesExtreme(axisKey, figure, pick) {
        var v = undefined
        var all = run1Series.concat(run2Series)
        for (var i = 0; i < all.length; ++i) {
            if (!all[i] || all[i].entry.axis !== axisKey)
                continue
            var f = finiteOr0(all[i][figure])
            v = v === undefined ? f : pick(v, f)
        }
        return v === undefined ? 0 : v
    }
    // 0 to the next multiple of 50 km/h at or above every switched-on speed series' window
    // maximum, at least 50.
    function speedAxisMax() {
        var m = 50
        var all = run1Series.concat(run2Series)
        for (var i = 0; i < all.length; ++i) {
            if (all[i] && all[i].entry.axis === "speed" && all[i].flag)
                m = Math.max(m, finiteOr0(all[i].maxValueInRange))
        }
        return m % 50 === 0 ? m : 50 * Math.floor(m / 50 + 1)
    }
    // Raised as the axes are made, so that every series' axis is looked up again.
    property int axesMade: 0

    function axisFor(key) {
        if (axesMade < axisTable.length)
            return null
        if (key === "travel")
            key = percent ? "travelPercent" : "travelMm"
        for (var i = 0; i < axisTable.length; ++i) {
            if (axisTable[i].key === key)
                return axisRepeater.objectAt(i)
        }
        return null
    }
    function axisShown(key) {
        var all = run1Series.concat(run2Series)
        for (var i = 0; i < all.length; ++i) {
            if (all[i] && all[i].entry.axis === key && all[i].flag)
                return true
        }
        return false
    }
    function collectSeries() {
        var one = []
        var two = []
        for (var i = 0; i < seriesRepeater.count; ++i) {
            var s = seriesRepeater.objectAt(i)
            if (s)
                (s.run === 0 ? one : two).push(s)
        }
        run1Series = one
        run2Series = two
    }
    function seriesOf(run, name) {
        var list = run === 1 ? run1Series : run2Series
        for (var i = 0; i < list.length; ++i) {
            if (list[i].entry.name === name)
                return list[i]
        }
        return null
    }
    // Window figures of every series anew, then the picture when asked.
    function refresh(repaint) {
        chart.updateRangeAgregates()
        chart.dirty = true
        if (repaint)
            chart.updateChart()
    }

    JolChart {
        id: chart
        objectName: "compChannelChart"
        anchors.fill: parent
        decimalNumbers: 0
        showXLabel: true
        xLabel: qsTr("Distance") + " (m)"
        xEdgeLeft: 0
        xEdgeRight: base.distance
        xMin: SelecMgr.selectionFromAxis * base.distance
        xMax: SelecMgr.selectionToAxis * base.distance

        // Instantiated objects are children of their instantiator, so the chart finds them
        // among its own descendants, where it looks for its axes and series.
        Instantiator {
            id: axisRepeater
            model: base.axisTable.length
            onObjectAdded: base.axesMade += 1

            delegate: JolAxis {
                readonly property var entry: base.axisTable[index]
                readonly property var range: entry.range()

                objectName: "compAxis_" + entry.key
                axisPosition: entry.left ? JolAxis.AxisLeft : JolAxis.AxisRight
                label: entry.label()
                showLabel: true
                axisUnit: entry.unit
                axisMin: range[0]
                axisMax: range[1]
                tickStyle: entry.step ? JolAxis.TickStepStyle : JolAxis.TickCountStyle
                tickCount: entry.step ? entry.step : 6
                bottomStartForTicks: entry.step ? Math.trunc(range[0] / entry.step) * entry.step : 0
                visible: entry.shown ? entry.shown() : base.axisShown(entry.key)
            }
        }

        Instantiator {
            id: seriesRepeater
            model: 2 * base.channels.length
            onObjectAdded: base.collectSeries()
            onObjectRemoved: base.collectSeries()

            delegate: JolChartItem {
                id: series

                readonly property int run: index < base.channels.length ? 0 : 1
                readonly property var entry: base.channels[index % base.channels.length]
                readonly property QtObject runModel: run === 0 ? jolModel : jolModel2
                readonly property bool flag: UiLogic[entry.flags[run]]
                readonly property bool wanted: flag && (entry.shown ? entry.shown() : true) && base.distance > 0
                // The run-1 fork keeps the chart's own window; every other series the rows of
                // the window, read again after each completed comparison.
                readonly property bool explicitRange: run === 1 || entry.name !== "fork"
                readonly property int averagesOf: entry.averages ? entry.averages[run] : 0

                objectName: "comp" + (run + 1) + "_" + entry.name
                model: runModel
                xColumn: run === 0 ? DataFields.DistanceRun1 : DataFields.DistanceRun2
                yColumn: entry.column()
                axis: base.axisFor(entry.axis)
                chartType: entry.area ? JolChartItem.AreaSeries : JolChartItem.LineSeries
                distribution: entry.scattered ? JolChartItem.Scattered : JolChartItem.Uniform
                chartColor: Palette[entry.colours[run]]
                penStyle: entry.dashed || (entry.area && run === 1) ? Qt.CustomDashLine : Qt.SolidLine
                overridePosAvg: averagesOf > 0 ? runModel["susp" + averagesOf + "CompressionAvg"] : 0
                overrideNegAvg: averagesOf > 0 ? runModel["susp" + averagesOf + "ReboundAvg"] : 0
                selectedRangeStart: explicitRange && UiLogic.runLoadCount >= 0
                                    ? chart.getIndexForXRatio(SelecMgr.selectionFromAxis, series) : -1
                selectedRangeEnd: explicitRange && UiLogic.runLoadCount >= 0
                                  ? chart.getIndexForXRatio(SelecMgr.selectionToAxis, series) : -1

                Binding {
                    target: series
                    property: "visible"
                    value: series.wanted
                    delayed: !!series.entry.delayed
                }
            }
        }
    }

    JolInteractor {
        id: interactor
        objectName: "compChannelInteractor"
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        clip: true
        enabled: base.bothOpen
        // A closed enlarged copy's bar and labels follow no window.
        visible: base.refreshing
        interactionType: UiLogic.compInteracType
        parentFlickable: base.parentFlickable
        chart: chart
        chartItems: base.run1Series
        secondChartItems: base.run2Series
    }

    // The enlarged copy's own alignment toggle, at the top left of its plot.
    ChartToolButton {
        objectName: "enlargedAlignmentToggle"
        visible: base.enlarged
        x: chart.plotArea.x
        y: chart.plotArea.y
        text: qsTr("Runs alignment")
        btnIcon: "drag_run"
        checkable: true
        checked: UiLogic.compDragRunChecked
        onToggled: {
            UiLogic.compDragRunChecked = checked
            checked = Qt.binding(function () { return UiLogic.compDragRunChecked })
        }
    }

    CompChartRefresh {
        owner: base
        enabled: base.refreshing
    }

    // The dragged time, which the interactor turns into the comparison run's shift: the
    // dragged share of the plot times the shown share of the main run's duration.
    C_Text {
        id: compDragTime

        readonly property real deltaTime: (SelecMgr.currentIndexPosition - SelecMgr.selectionFrom)
                                          * (jolModel.timeTo - jolModel.timeFrom)
                                          * (SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis)

        objectName: "compDragTime"
        x: chart.plotArea.x + UiSettings.spacing
        y: chart.plotArea.y + UiSettings.spacing
        visible: UiLogic.compDragRunChecked && SelecMgr.selecting
        text: UiSettings.fixed(deltaTime, 3) + " s"
        color: Palette.compDragTime
        font.bold: true
    }
}
