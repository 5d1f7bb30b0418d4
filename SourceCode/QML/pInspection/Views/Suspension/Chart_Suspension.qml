import QtQuick 2.15
import QtQml 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0
import "../Interactors"
import "../StackView"
import "../StackView/Charts"
import "../StackView/BrakeModes.js" as BrakeModes
import "../../../CustomControls/Custom"

// Every processed channel of the main run against time in one chart over the current window:
// 15 axes, each shown while one of its series is drawn, and 79 series in painting order (the
// brake areas first, under every line). Each series is a property of the same name, which the
// side panel reads. A right press on the plot opens the manual zero menu of the fork, the
// shock and the external accelerometers at the pressed position.
Item {
    id: root

    property alias chart: chart
    property alias interactor: interactor
    property alias zeroMenu: zeroMenu
    // The view's flickable, which the interactor holds still while a window is dragged.
    property Flickable parentFlickable: null

    readonly property QtObject runModel: Jol.run.mainData.model
    readonly property QtObject mainRun: Jol.run.mainData
    readonly property var notesSections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property real timeFrom: runModel ? runModel.timeFrom : 0
    readonly property real timeTo: runModel ? runModel.timeTo : 0
    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    // The kind each brake was converted in: the brake axis is drawn in a pressure or torque
    // brake's unit, else as a share; a brake of another unit than that axis gets an axis of its own.
    readonly property var brakeModes: mainRun.brakesData.brakeModes
    readonly property string brakeAxisMode: BrakeModes.axisMode(brakeModes, [ChartsVisibMgr.brake1, ChartsVisibMgr.brake2])
    function brakeOnAxis(n) {
        return BrakeModes.unit(BrakeModes.modeOf(brakeModes, n)) === BrakeModes.unit(brakeAxisMode)
    }
    readonly property string brakeOwnMode: !brakeOnAxis(1) ? BrakeModes.modeOf(brakeModes, 1)
                                         : !brakeOnAxis(2) ? BrakeModes.modeOf(brakeModes, 2) : ""

    // The series, one row each in painting order (the brake areas first, under every line):
    // object name, x and y columns (DataFields keys), axis, colour (palette role) and the check
    // flag of UiLogic that draws it; `visib` adds the ChartsVisibMgr flag of the run's channel,
    // `percent` and `wheel` the travel unit and type it belongs to; `area` fills it, `dash` draws
    // it dashed with the compression and rebound averages of the model figures `pos` and `neg`.
    readonly property var seriesTable: {
        var rows = []
        var add = function (name, x, y, axis, colour, flag, extra) {
            var row = { name: name, x: x, y: y, axis: axis, colour: colour, flag: flag }
            for (var k in extra || {})
                row[k] = extra[k]
            rows.push(row)
        }
        add("brakefChartItem", "BrakeTime", "Brake1", brakeAxis, "brake1_t", "sFBrakeChecked", { area: true, brake: 1 })
        add("brakeRChartItem", "BrakeTime", "Brake2", brakeAxis, "brake2_t", "sRBrakeChecked", { area: true, brake: 2 })
        var n
        for (n = 1; n <= 4; ++n) {
            // Suspensions 1 and 2 are drawn only where the run carries them.
            var visib = n <= 2 ? "susp" + n : ""
            var flag = "stSusp" + n + "Checked"
            add("susp" + n + "ChartItem", "SuspensionTime", "Suspension" + n, suspAxis, "susp" + n, flag,
                { visib: visib, percent: true, wheel: false })
            add("susp" + n + "mmChartItem", "SuspensionTime", "Suspension" + n + "_mm", suspAxismm, "susp" + n, flag,
                { visib: visib, percent: false, wheel: false })
            add("susp" + n + "ChartItemWheel", "SuspensionTime", "Suspension" + n + "_Wheel", suspAxis, "susp" + n, flag,
                { visib: visib, percent: true, wheel: true })
            add("susp" + n + "mmChartItemWheel", "SuspensionTime", "Suspension" + n + "_Wheel_mm", suspAxismm, "susp" + n,
                flag, { visib: visib, percent: false, wheel: true })
        }
        var dynamics = [{ kind: "Velocity", time: "SuspensionTime", y: "SuspensionVelocity", axis: suspVelocityAxis,
                          flag: "svSusp", figure: "" },
                        { kind: "Acceleration", time: "SuspensionAccelerationTime", y: "SuspensionAcceleration",
                          axis: suspAccelerationAxis, flag: "saSusp", figure: "Acc" }]
        dynamics.forEach(function (d) {
            for (var n = 1; n <= 4; ++n) {
                var averages = { dash: true, pos: "susp" + n + "Compression" + d.figure + "Avg",
                                 neg: "susp" + n + "Rebound" + d.figure + "Avg" }
                add("susp" + n + d.kind + "ChartItem", d.time, d.y + n, d.axis, "susp" + n, d.flag + n + "Checked",
                    Object.assign({ wheel: false }, averages))
                add("susp" + n + d.kind + "WheelChartItem", d.time, d.y + n + "_Wheel", d.axis, "susp" + n,
                    d.flag + n + "Checked", Object.assign({ wheel: true }, averages))
            }
        })
        add("speedChartItem", "SuspensionTime", "SensorSpeed1", gpsSpeedAxis, "speedSensor1", "sSpeedSensor1Checked")
        add("speed2ChartItem", "SuspensionTime", "SensorSpeed2", gpsSpeedAxis, "speedSensor2", "sSpeedSensor2Checked")
        add("gpsSpeedChartItem", "SuspensionTime", "GpsSpeed", gpsSpeedAxis, "gpsSpeed", "sSpeedGpsChecked")
        // The internal IMU, then the external IMUs 1 and 2: total, accelerations, rates.
        ;[{ name: "imu", time: "InternalAccTime", column: "Internal", suffix: "", colour: "internal", flag: "sImu" },
          { name: "imuExt1", time: "ExternalAccTime1", column: "External", suffix: "1", colour: "external1",
            flag: "sImuExt1" },
          { name: "imuExt2", time: "ExternalAccTime2", column: "External", suffix: "2", colour: "external2",
            flag: "sImuExt2" }].forEach(function (u) {
            add(u.name + "ChartItem", u.time, u.column + "AccTotal" + u.suffix, imuAxis, u.colour + "AccTotal",
                u.flag + "AccTotChecked")
            ;["X", "Y", "Z"].forEach(function (c) {
                add(u.name + "ChartItem" + c, u.time, u.column + "Acc" + c + u.suffix, imuAxisXYZ, u.colour + "Acc" + c,
                    u.flag + "Acc" + c + "Checked")
            })
            ;["X", "Y", "Z"].forEach(function (c) {
                add(u.name + "ChartItemGyro" + c, u.time, u.column + "Gyro" + c + u.suffix, imuAxisGyro,
                    u.colour + "Gyro" + c, u.flag + "Gyro" + c + "Checked")
            })
            // The pressures come after the internal IMU.
            if (u.name === "imu") {
                add("pressure1ChartItem", "PressureTime1", "Pressure1", pressureAxis, "pressure1", "sPressure1Checked")
                add("pressure2ChartItem", "PressureTime2", "Pressure2", pressureAxis, "pressure2", "sPressure2Checked")
            }
        })
        add("leaningAngleChartItem", "LeaningAngleTime", "LeaningAngle", leaningAngleAxis, "leaningAngle",
            "leaningAngleChecked")
        add("steeringChartItem", "SteeringTime", "Steering", steeringAxis, "steeringPos1", "steering1Checked")
        add("steeringVelocityChartItem", "SteeringTime", "SteeringVelocity", steeringVelocityAxis, "steeringVelo1",
            "steeringVelocity1Checked")
        ;[[100, externalAcc100gAxis], [200, externalAcc200gAxis]].forEach(function (g) {
            for (var k = 1; k <= 8; ++k)
                add("externalAcc" + g[0] + "gChartItem" + k, "InternalAccTime", "ExternalAcc" + k + "_" + g[0] + "g",
                    g[1], "externalAcc" + k + "_" + g[0] + "g", "sExternalAcc" + g[0] + "g" + k + "Checked")
        })
        return rows
    }

    // Whether a row's series is drawn: its check flag, and the run's channel, travel unit and
    // travel type where the row names them.
    function seriesShown(spec) {
        return UiLogic[spec.flag] === true && (!spec.visib || ChartsVisibMgr[spec.visib] === true)
                && (spec.percent === undefined || root.percent === spec.percent)
                && (spec.wheel === undefined || root.wheel === spec.wheel)
    }

    // Every series in painting order (empty until the instantiator made them), each by its
    // name, and the series of each axis.
    readonly property var allSeries: {
        var list = []
        for (var i = 0; i < seriesInstantiator.count; ++i)
            list.push(seriesInstantiator.objectAt(i))
        return list
    }
    readonly property var seriesByName: {
        var map = {}
        allSeries.forEach(function (s) { map[s.objectName] = s })
        return map
    }
    function seriesOn(axis) {
        return allSeries.filter(function (s) { return s.spec.axis === axis })
    }
    // The brakes move between their two axes with their kinds.
    readonly property var brakeAxisSeries: allSeries.filter(function (s) { return s.spec.brake && s.axis === brakeAxis })
    readonly property var brakeOwnAxisSeries: allSeries.filter(function (s) { return s.spec.brake && s.axis === brakeOwnAxis })
    readonly property var suspAxisSeries: seriesOn(suspAxis)
    readonly property var suspAxismmSeries: seriesOn(suspAxismm)
    readonly property var suspVelocityAxisSeries: seriesOn(suspVelocityAxis)
    readonly property var suspAccelerationAxisSeries: seriesOn(suspAccelerationAxis)
    readonly property var gpsSpeedAxisSeries: seriesOn(gpsSpeedAxis)
    readonly property var imuAxisSeries: seriesOn(imuAxis)
    readonly property var imuAxisXYZSeries: seriesOn(imuAxisXYZ)
    readonly property var imuAxisGyroSeries: seriesOn(imuAxisGyro)
    readonly property var pressureAxisSeries: seriesOn(pressureAxis)
    readonly property var leaningAngleAxisSeries: seriesOn(leaningAngleAxis)
    readonly property var steeringAxisSeries: seriesOn(steeringAxis)
    readonly property var steeringVelocityAxisSeries: seriesOn(steeringVelocityAxis)
    readonly property var externalAcc100gAxisSeries: seriesOn(externalAcc100gAxis)
    readonly property var externalAcc200gAxisSeries: seriesOn(externalAcc200gAxis)

    // The series whose whole-run figures are refreshed on a new configuration, and the one on
    // a new selection; every other series refreshes its window figures. The steering velocity
    // refreshes its window figures on a new selection as well: its legend row shows them, and
    // they would otherwise never follow the window.
    readonly property var wholeRunOnConfigure: steeringAxisSeries.concat(steeringVelocityAxisSeries,
                                                                         externalAcc100gAxisSeries,
                                                                         externalAcc200gAxisSeries)
    readonly property var wholeRunOnSelection: steeringVelocityAxisSeries

    // Each series as a property of its name, which the side panel reads (null until made).

    readonly property QtObject brakefChartItem: seriesByName.brakefChartItem || null
    readonly property QtObject brakeRChartItem: seriesByName.brakeRChartItem || null
    readonly property QtObject susp1ChartItem: seriesByName.susp1ChartItem || null
    readonly property QtObject susp1mmChartItem: seriesByName.susp1mmChartItem || null
    readonly property QtObject susp1ChartItemWheel: seriesByName.susp1ChartItemWheel || null
    readonly property QtObject susp1mmChartItemWheel: seriesByName.susp1mmChartItemWheel || null
    readonly property QtObject susp2ChartItem: seriesByName.susp2ChartItem || null
    readonly property QtObject susp2mmChartItem: seriesByName.susp2mmChartItem || null
    readonly property QtObject susp2ChartItemWheel: seriesByName.susp2ChartItemWheel || null
    readonly property QtObject susp2mmChartItemWheel: seriesByName.susp2mmChartItemWheel || null
    readonly property QtObject susp3ChartItem: seriesByName.susp3ChartItem || null
    readonly property QtObject susp3mmChartItem: seriesByName.susp3mmChartItem || null
    readonly property QtObject susp3ChartItemWheel: seriesByName.susp3ChartItemWheel || null
    readonly property QtObject susp3mmChartItemWheel: seriesByName.susp3mmChartItemWheel || null
    readonly property QtObject susp4ChartItem: seriesByName.susp4ChartItem || null
    readonly property QtObject susp4mmChartItem: seriesByName.susp4mmChartItem || null
    readonly property QtObject susp4ChartItemWheel: seriesByName.susp4ChartItemWheel || null
    readonly property QtObject susp4mmChartItemWheel: seriesByName.susp4mmChartItemWheel || null
    readonly property QtObject susp1VelocityChartItem: seriesByName.susp1VelocityChartItem || null
    readonly property QtObject susp1VelocityWheelChartItem: seriesByName.susp1VelocityWheelChartItem || null
    readonly property QtObject susp2VelocityChartItem: seriesByName.susp2VelocityChartItem || null
    readonly property QtObject susp2VelocityWheelChartItem: seriesByName.susp2VelocityWheelChartItem || null
    readonly property QtObject susp3VelocityChartItem: seriesByName.susp3VelocityChartItem || null
    readonly property QtObject susp3VelocityWheelChartItem: seriesByName.susp3VelocityWheelChartItem || null
    readonly property QtObject susp4VelocityChartItem: seriesByName.susp4VelocityChartItem || null
    readonly property QtObject susp4VelocityWheelChartItem: seriesByName.susp4VelocityWheelChartItem || null
    readonly property QtObject susp1AccelerationChartItem: seriesByName.susp1AccelerationChartItem || null
    readonly property QtObject susp1AccelerationWheelChartItem: seriesByName.susp1AccelerationWheelChartItem || null
    readonly property QtObject susp2AccelerationChartItem: seriesByName.susp2AccelerationChartItem || null
    readonly property QtObject susp2AccelerationWheelChartItem: seriesByName.susp2AccelerationWheelChartItem || null
    readonly property QtObject susp3AccelerationChartItem: seriesByName.susp3AccelerationChartItem || null
    readonly property QtObject susp3AccelerationWheelChartItem: seriesByName.susp3AccelerationWheelChartItem || null
    readonly property QtObject susp4AccelerationChartItem: seriesByName.susp4AccelerationChartItem || null
    readonly property QtObject susp4AccelerationWheelChartItem: seriesByName.susp4AccelerationWheelChartItem || null
    readonly property QtObject speedChartItem: seriesByName.speedChartItem || null
    readonly property QtObject speed2ChartItem: seriesByName.speed2ChartItem || null
    readonly property QtObject gpsSpeedChartItem: seriesByName.gpsSpeedChartItem || null
    readonly property QtObject imuChartItem: seriesByName.imuChartItem || null
    readonly property QtObject imuChartItemX: seriesByName.imuChartItemX || null
    readonly property QtObject imuChartItemY: seriesByName.imuChartItemY || null
    readonly property QtObject imuChartItemZ: seriesByName.imuChartItemZ || null
    readonly property QtObject imuChartItemGyroX: seriesByName.imuChartItemGyroX || null
    readonly property QtObject imuChartItemGyroY: seriesByName.imuChartItemGyroY || null
    readonly property QtObject imuChartItemGyroZ: seriesByName.imuChartItemGyroZ || null
    readonly property QtObject pressure1ChartItem: seriesByName.pressure1ChartItem || null
    readonly property QtObject pressure2ChartItem: seriesByName.pressure2ChartItem || null
    readonly property QtObject imuExt1ChartItem: seriesByName.imuExt1ChartItem || null
    readonly property QtObject imuExt1ChartItemX: seriesByName.imuExt1ChartItemX || null
    readonly property QtObject imuExt1ChartItemY: seriesByName.imuExt1ChartItemY || null
    readonly property QtObject imuExt1ChartItemZ: seriesByName.imuExt1ChartItemZ || null
    readonly property QtObject imuExt1ChartItemGyroX: seriesByName.imuExt1ChartItemGyroX || null
    readonly property QtObject imuExt1ChartItemGyroY: seriesByName.imuExt1ChartItemGyroY || null
    readonly property QtObject imuExt1ChartItemGyroZ: seriesByName.imuExt1ChartItemGyroZ || null
    readonly property QtObject imuExt2ChartItem: seriesByName.imuExt2ChartItem || null
    readonly property QtObject imuExt2ChartItemX: seriesByName.imuExt2ChartItemX || null
    readonly property QtObject imuExt2ChartItemY: seriesByName.imuExt2ChartItemY || null
    readonly property QtObject imuExt2ChartItemZ: seriesByName.imuExt2ChartItemZ || null
    readonly property QtObject imuExt2ChartItemGyroX: seriesByName.imuExt2ChartItemGyroX || null
    readonly property QtObject imuExt2ChartItemGyroY: seriesByName.imuExt2ChartItemGyroY || null
    readonly property QtObject imuExt2ChartItemGyroZ: seriesByName.imuExt2ChartItemGyroZ || null
    readonly property QtObject leaningAngleChartItem: seriesByName.leaningAngleChartItem || null
    readonly property QtObject steeringChartItem: seriesByName.steeringChartItem || null
    readonly property QtObject steeringVelocityChartItem: seriesByName.steeringVelocityChartItem || null
    readonly property QtObject externalAcc100gChartItem1: seriesByName.externalAcc100gChartItem1 || null
    readonly property QtObject externalAcc100gChartItem2: seriesByName.externalAcc100gChartItem2 || null
    readonly property QtObject externalAcc100gChartItem3: seriesByName.externalAcc100gChartItem3 || null
    readonly property QtObject externalAcc100gChartItem4: seriesByName.externalAcc100gChartItem4 || null
    readonly property QtObject externalAcc100gChartItem5: seriesByName.externalAcc100gChartItem5 || null
    readonly property QtObject externalAcc100gChartItem6: seriesByName.externalAcc100gChartItem6 || null
    readonly property QtObject externalAcc100gChartItem7: seriesByName.externalAcc100gChartItem7 || null
    readonly property QtObject externalAcc100gChartItem8: seriesByName.externalAcc100gChartItem8 || null
    readonly property QtObject externalAcc200gChartItem1: seriesByName.externalAcc200gChartItem1 || null
    readonly property QtObject externalAcc200gChartItem2: seriesByName.externalAcc200gChartItem2 || null
    readonly property QtObject externalAcc200gChartItem3: seriesByName.externalAcc200gChartItem3 || null
    readonly property QtObject externalAcc200gChartItem4: seriesByName.externalAcc200gChartItem4 || null
    readonly property QtObject externalAcc200gChartItem5: seriesByName.externalAcc200gChartItem5 || null
    readonly property QtObject externalAcc200gChartItem6: seriesByName.externalAcc200gChartItem6 || null
    readonly property QtObject externalAcc200gChartItem7: seriesByName.externalAcc200gChartItem7 || null
    readonly property QtObject externalAcc200gChartItem8: seriesByName.externalAcc200gChartItem8 || null

    // A statistic of the run model by name, 0 while there is none.
    function modelFigure(name) {
        var v = runModel ? runModel[name] : undefined
        return typeof v === "number" ? v : 0
    }

    function brakeAxisLabel(mode) {
        return mode === UiLogic._PRESSURE ? qsTr("Brake pressure (bar)")
             : mode === UiLogic._HALTRIVE ? qsTr("Haltrive (Nm)") : qsTr("Brakes")
    }
    // A share axis reaches 1; a pressure or torque axis its brakes' highest window value.
    function brakeAxisMax(measured, series) {
        if (!measured)
            return 1
        var highest = 0
        for (var i = 0; i < series.length; ++i)
            highest = Math.max(highest, series[i].maxValueInRange)
        return highest
    }

    function anyShown(list) {
        for (var i = 0; i < list.length; ++i) {
            if (list[i].shown)
                return true
        }
        return false
    }

    // The window maximum of the speed series that are drawn, at least 50, raised to the next
    // multiple of 50.
    function speedAxisMax(maximum) {
        var m = isFinite(maximum) ? Math.max(50, maximum) : 50
        return Math.ceil(m / 50) * 50
    }

    function shownSpeedMaximum() {
        var m = 0
        for (var i = 0; i < gpsSpeedAxisSeries.length; ++i) {
            var s = gpsSpeedAxisSeries[i]
            if (s.shown && s.maxValueInRange > m)
                m = s.maxValueInRange
        }
        return m
    }

    // The highest window maximum of the series of a list that are drawn, 0 without any.
    function shownMaximum(list) {
        var m = 0
        for (var i = 0; i < list.length; ++i) {
            var v = list[i].maxValueInRange
            if (list[i].shown && isFinite(v) && v > m)
                m = v
        }
        return m
    }

    function extremeInRange(list, lowest) {
        var v = lowest ? Infinity : -Infinity
        for (var i = 0; i < list.length; ++i)
            v = lowest ? Math.min(v, list[i].minValueInRange) : Math.max(v, list[i].maxValueInRange)
        return isFinite(v) ? v : 0
    }

    function notesTravel(section, wheelTravel) {
        var s = notesSections && notesSections.length > section ? notesSections[section] : null
        return s ? (wheelTravel ? s.wheelTravel : s.suspTravel) : 0
    }

    // The first multiple of step from value toward zero.
    function truncatedToStep(value, step) {
        return Math.trunc(value / step) * step
    }

    // A run that carries none of the series ticked (a timing device's, without suspensions)
    // would leave the chart without a value axis: the first series of the side panel that it
    // carries is ticked instead, travel first, then speed and the IMU.
    readonly property var firstChoices: [["stSusp1Checked", "susp1"], ["stSusp2Checked", "susp2"],
        ["stSusp3Checked", "susp3"], ["stSusp4Checked", "susp4"], ["sSpeedSensor1Checked", "speed1"],
        ["sSpeedSensor2Checked", "speed2"], ["sSpeedGpsChecked", "internalGPS"], ["sImuAccTotChecked", "internalImu"]]
    function showSomethingOfTheRun() {
        if (anyShown(allSeries))
            return
        for (var i = 0; i < firstChoices.length; ++i) {
            if (ChartsVisibMgr[firstChoices[i][1]] === true) {
                UiLogic[firstChoices[i][0]] = true
                return
            }
        }
    }
    Connections {
        target: Jol.run.mainData.controller
        function onAllCalculationsFinished() { root.showSomethingOfTheRun() }
    }

    function refreshFigures(wholeRun, alsoWindow) {
        var windowed = []
        var wholes = []
        for (var i = 0; i < allSeries.length; ++i) {
            var s = allSeries[i]
            var whole = wholeRun.indexOf(s) >= 0
            if (whole)
                wholes.push(s)
            if (!whole || alsoWindow)
                windowed.push(s)
        }
        // Each series' whole run alone, but scanned side by side.
        chart.updateAgregates(wholes)
        // Each series' window alone, but scanned side by side.
        chart.updateRangeAgregates(windowed)
    }

    Connections {
        target: JolSM.suspView
        function onConfigureCharts(name) {
            console.debug("configuring charts " + name)
            root.refreshFigures(root.wholeRunOnConfigure, false)
            chart.dirty = true
        }
        function onUpdateCharts(name) {
            chart.updateChart()
        }
        function onApplySelection(name) {
            for (var i = 0; i < root.allSeries.length; ++i) {
                var s = root.allSeries[i]
                s.dataSize = root.runModel ? root.runModel.getColumnLimit(s.xColumn) : 0
            }
            root.refreshFigures(root.wholeRunOnSelection, true)
            chart.dirty = true
        }
    }

    JolChart {
        id: chart
        // The whole of a long run: its points found and drawn on the pool, the window going on.
        paintsInBackground: true
        objectName: "suspensionChart"
        anchors.fill: parent
        decimalNumbers: 3
        showXLabel: true
        xLabel: qsTr("Time") + " (s)"
        syncSelection: true
        xMin: root.timeFrom + SelecMgr.selectionFromAxis * (root.timeTo - root.timeFrom)
        xMax: root.timeFrom + SelecMgr.selectionToAxis * (root.timeTo - root.timeFrom)

        JolAxis {
            id: suspAxis
            objectName: "suspAxis"
            axisPosition: JolAxis.AxisLeft
            showLabel: true
            label: (root.wheel ? qsTr("Front/Rear wheel use") : qsTr("Fork/Shock use")) + " (%)"
            axisMin: 0
            // Past 100 % where a travel shown goes deeper than the notes' travel.
            axisMax: Math.max(100, root.shownMaximum(root.suspAxisSeries))
            axisUnit: "%"
            visible: root.anyShown(root.suspAxisSeries)
        }
        JolAxis {
            id: suspAxismm
            objectName: "suspAxismm"
            axisPosition: JolAxis.AxisLeft
            showLabel: true
            label: (root.wheel ? qsTr("Front/Rear wheel use") : qsTr("Fork/Shock use")) + " (mm)"
            axisMin: 0
            axisMax: Math.max(root.notesTravel(0, false), root.notesTravel(1, true),
                              root.shownMaximum(root.suspAxismmSeries))
            axisUnit: "mm"
            visible: root.anyShown(root.suspAxismmSeries)
        }
        JolAxis {
            id: suspVelocityAxis
            objectName: "suspVelocityAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: (root.wheel ? qsTr("Front/Rear wheel speed") : qsTr("Fork/Shock speed")) + " (mm/s)"
            axisMin: JolSettings.custom_suspVelo_enabled ? JolSettings.suspVelo_min
                   : Math.min(root.modelFigure("susp1VelocityMin"), root.modelFigure("susp2VelocityMin"),
                              root.modelFigure("susp3VelocityMin"), root.modelFigure("susp4VelocityMin"))
            axisMax: JolSettings.custom_suspVelo_enabled ? JolSettings.suspVelo_max
                   : Math.max(root.modelFigure("susp1VelocityMax"), root.modelFigure("susp2VelocityMax"),
                              root.modelFigure("susp3VelocityMax"), root.modelFigure("susp4VelocityMax"))
            axisUnit: "mm/s"
            tickStyle: JolAxis.TickStepStyle
            tickCount: 1000
            bottomStartForTicks: root.truncatedToStep(axisMin, 1000)
            visible: root.anyShown(root.suspVelocityAxisSeries)
        }
        JolAxis {
            id: suspAccelerationAxis
            objectName: "suspAccelerationAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: (root.wheel ? qsTr("Front/Rear wheel acceleration") : qsTr("Fork/Shock acceleration")) + " (m/s2)"
            axisMin: -500
            axisMax: 500
            axisUnit: "m/s2"
            tickStyle: JolAxis.TickStepStyle
            tickCount: 100
            bottomStartForTicks: root.truncatedToStep(axisMin, 100)
            visible: root.anyShown(root.suspAccelerationAxisSeries)
        }
        JolAxis {
            id: gpsSpeedAxis
            objectName: "gpsSpeedAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Speed") + " (km/h)"
            axisMin: 0
            axisMax: root.speedAxisMax(root.shownSpeedMaximum())
            axisUnit: "km/h"
            visible: root.anyShown(root.gpsSpeedAxisSeries)
        }
        JolAxis {
            id: imuAxis
            objectName: "imuAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("IMU - Vectorial sum") + " (g)"
            axisMin: root.modelFigure("imuMin")
            axisMax: root.modelFigure("imuMax")
            axisUnit: "g"
            visible: root.anyShown(root.imuAxisSeries)
        }
        JolAxis {
            id: imuAxisXYZ
            objectName: "imuAxisXYZ"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Accelerometer") + " (g)"
            axisMin: JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_min : -16
            axisMax: JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_max : 16
            axisUnit: "g"
            visible: root.anyShown(root.imuAxisXYZSeries)
        }
        JolAxis {
            id: imuAxisGyro
            objectName: "imuAxisGyro"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Gyroscope") + " (°/s)"
            axisMin: -250
            axisMax: 250
            axisUnit: "°/s"
            visible: root.anyShown(root.imuAxisGyroSeries)
        }
        JolAxis {
            id: brakeAxis
            objectName: "brakeAxis"
            readonly property bool measured: BrakeModes.measured(root.brakeAxisMode)
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: root.brakeAxisLabel(root.brakeAxisMode)
            axisMin: 0
            axisMax: root.brakeAxisMax(measured, root.brakeAxisSeries)
            axisUnit: BrakeModes.unit(root.brakeAxisMode)
            tickCount: 2
            visible: root.anyShown(root.brakeAxisSeries)
        }
        JolAxis {
            id: brakeOwnAxis
            objectName: "brakeOwnAxis"
            readonly property bool measured: BrakeModes.measured(root.brakeOwnMode)
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: root.brakeAxisLabel(root.brakeOwnMode)
            axisMin: 0
            axisMax: root.brakeAxisMax(measured, root.brakeOwnAxisSeries)
            axisUnit: BrakeModes.unit(root.brakeOwnMode)
            tickCount: 2
            visible: root.anyShown(root.brakeOwnAxisSeries)
        }
        JolAxis {
            id: pressureAxis
            objectName: "pressureAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Pressure") + " (bar)"
            axisMin: 0
            axisMax: 8
            axisUnit: "bar"
            visible: root.anyShown(root.pressureAxisSeries)
        }
        JolAxis {
            id: leaningAngleAxis
            objectName: "leaningAngleAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Leaning angle") + " (deg)"
            axisMin: -100
            axisMax: 100
            axisUnit: "deg"
            visible: root.anyShown(root.leaningAngleAxisSeries)
        }
        JolAxis {
            id: steeringAxis
            objectName: "steeringAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Steering") + " (deg)"
            axisMin: -100
            axisMax: 100
            axisUnit: "deg"
            visible: root.anyShown(root.steeringAxisSeries)
        }
        JolAxis {
            id: steeringVelocityAxis
            objectName: "steeringVelocityAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("Steering velocity") + " (deg/s)"
            axisMin: -1500
            axisMax: 1500
            axisUnit: "deg/s"
            visible: root.anyShown(root.steeringVelocityAxisSeries)
        }
        JolAxis {
            id: externalAcc100gAxis
            objectName: "externalAcc100gAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("External 100g acc.") + " (g)"
            axisMin: JolSettings.custom_externalAcc1Axis_100g_enabled ? JolSettings.externalAcc1Axis_100g_min
                                                                     : root.extremeInRange(root.externalAcc100gAxisSeries, true)
            axisMax: JolSettings.custom_externalAcc1Axis_100g_enabled ? JolSettings.externalAcc1Axis_100g_max
                                                                     : root.extremeInRange(root.externalAcc100gAxisSeries, false)
            axisUnit: "g"
            visible: root.anyShown(root.externalAcc100gAxisSeries)
        }
        JolAxis {
            id: externalAcc200gAxis
            objectName: "externalAcc200gAxis"
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: qsTr("External 200g acc.") + " (g)"
            axisMin: JolSettings.custom_externalAcc1Axis_200g_enabled ? JolSettings.externalAcc1Axis_200g_min
                                                                     : root.extremeInRange(root.externalAcc200gAxisSeries, true)
            axisMax: JolSettings.custom_externalAcc1Axis_200g_enabled ? JolSettings.externalAcc1Axis_200g_max
                                                                     : root.extremeInRange(root.externalAcc200gAxisSeries, false)
            axisUnit: "g"
            visible: root.anyShown(root.externalAcc200gAxisSeries)
        }

        // An instantiator, not a repeater: its objects are its QObject children, so the chart
        // finds them among its descendants; each is placed in the chart, in table order.
        Instantiator {
            id: seriesInstantiator
            model: root.seriesTable.length

            delegate: SuspensionSeries {
                readonly property var spec: root.seriesTable[index]

                parent: chart
                objectName: spec.name
                xColumn: DataFields[spec.x]
                yColumn: DataFields[spec.y]
                axis: spec.brake ? (root.brakeOnAxis(spec.brake) ? brakeAxis : brakeOwnAxis) : spec.axis
                chartColor: Palette[spec.colour]
                chartType: spec.area ? JolChartItem.AreaSeries : JolChartItem.LineSeries
                penStyle: spec.dash ? Qt.CustomDashLine : Qt.SolidLine
                overridePosAvg: spec.pos ? root.modelFigure(spec.pos) : 0
                overrideNegAvg: spec.neg ? root.modelFigure(spec.neg) : 0
                shown: root.seriesShown(spec)
            }
        }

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
        objectName: "suspensionInteractor"
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        clip: true
        interactionType: JolInteractor.Type.XAxisOnly
        parentFlickable: root.parentFlickable
        chart: chart
        chartItems: root.allSeries
        onRightButtonClicked: zeroMenu.open()
    }

    RunTime {
        objectName: "runTimeBadge"
        x: chart.plotArea.x
        y: chart.plotArea.y
    }

    // The zero commands; each refreshes the window statistics after it ran.
    Platform.Menu {
        id: zeroMenu

        SV_ZeroMenuItem {
            objectName: "forkZeroItem"
            visible: UiLogic.stSusp1Checked
            applied: root.mainRun.suspensionData.manualSusp1Min > 0
            applyText: qsTr("Apply fork zero")
            resetText: qsTr("Reset fork zero")
            onZeroCommand: root.mainRun.suspensionData.setSuspFromRelativeX(0, reset ? -1 : UiLogic.relativeVal)
        }
        SV_ZeroMenuItem {
            objectName: "shockZeroItem"
            visible: UiLogic.stSusp2Checked
            applied: root.mainRun.suspensionData.manualSusp2Min > 0
            applyText: qsTr("Apply shock zero")
            resetText: qsTr("Reset shock zero")
            onZeroCommand: root.mainRun.suspensionData.setSuspFromRelativeX(1, reset ? -1 : UiLogic.relativeVal)
        }
        Platform.MenuSeparator {
            objectName: "separator100g"
            visible: acc100g1.visible || acc100g2.visible || acc100g3.visible || acc100g4.visible
                     || acc100g5.visible || acc100g6.visible || acc100g7.visible || acc100g8.visible
        }
        AccZeroItem { id: acc100g1; range: 100; accNumber: 1 }
        AccZeroItem { id: acc100g2; range: 100; accNumber: 2 }
        AccZeroItem { id: acc100g3; range: 100; accNumber: 3 }
        AccZeroItem { id: acc100g4; range: 100; accNumber: 4 }
        AccZeroItem { id: acc100g5; range: 100; accNumber: 5 }
        AccZeroItem { id: acc100g6; range: 100; accNumber: 6 }
        AccZeroItem { id: acc100g7; range: 100; accNumber: 7 }
        AccZeroItem { id: acc100g8; range: 100; accNumber: 8 }
        Platform.MenuSeparator {
            objectName: "separator200g"
            visible: acc200g1.visible || acc200g2.visible || acc200g3.visible || acc200g4.visible
                     || acc200g5.visible || acc200g6.visible || acc200g7.visible || acc200g8.visible
        }
        AccZeroItem { id: acc200g1; range: 200; accNumber: 1 }
        AccZeroItem { id: acc200g2; range: 200; accNumber: 2 }
        AccZeroItem { id: acc200g3; range: 200; accNumber: 3 }
        AccZeroItem { id: acc200g4; range: 200; accNumber: 4 }
        AccZeroItem { id: acc200g5; range: 200; accNumber: 5 }
        AccZeroItem { id: acc200g6; range: 200; accNumber: 6 }
        AccZeroItem { id: acc200g7; range: 200; accNumber: 7 }
        AccZeroItem { id: acc200g8; range: 200; accNumber: 8 }
    }

    // The zero of one external accelerometer. Its slot toggles, so the reset passes 0.
    component AccZeroItem: SV_ZeroMenuItem {
        property int range: 100
        property int accNumber: 1
        readonly property QtObject accelerometerData: root.mainRun.accelerometerData

        objectName: "acc" + range + "gZeroItem" + accNumber
        visible: UiLogic["sExternalAcc" + range + "g" + accNumber + "Checked"] === true
                 && root.anyOf(range)
        applied: accelerometerData["extAcc" + range + "gApplyZero" + accNumber] !== 0
        applyText: qsTr("Apply zero ext. accelerometer %1g %2").arg(range).arg(accNumber)
        resetText: qsTr("Reset zero ext. accelerometer %1g %2").arg(range).arg(accNumber)
        onZeroCommand: {
            var position = reset ? 0 : UiLogic.relativeVal
            if (range === 100)
                accelerometerData.setExtAcc100gApplyZero(accNumber - 1, position)
            else
                accelerometerData.setExtAcc200gApplyZero(accNumber - 1, position)
        }
    }

    // Whether the run carries any external accelerometer of the range.
    function anyOf(range) {
        for (var k = 1; k <= 8; ++k) {
            if (ChartsVisibMgr["extAcc" + range + "g" + k])
                return true
        }
        return false
    }
}
