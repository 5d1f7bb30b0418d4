import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0
import "../Interactors"
import "../StackView"
import "../StackView/Charts"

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
    readonly property string brakesType: CppUiLogic.brakesType
    // The series whose whole-run figures are refreshed on a new configuration, and the one on
    // a new selection; every other series refreshes its window figures. The steering velocity
    // refreshes its window figures on a new selection as well: its legend row shows them, and
    // they would otherwise never follow the window.
    readonly property var wholeRunOnConfigure: [steeringChartItem_, steeringVelocityChartItem_]
        .concat(externalAcc100gAxisSeries, externalAcc200gAxisSeries)
    readonly property var wholeRunOnSelection: [steeringVelocityChartItem_]

    // Every series in declaration order, and the series of each axis.
    readonly property var allSeries: [brakefChartItem_, brakeRChartItem_, susp1ChartItem_, susp1mmChartItem_,
        susp1ChartItemWheel_, susp1mmChartItemWheel_, susp2ChartItem_, susp2mmChartItem_,
        susp2ChartItemWheel_, susp2mmChartItemWheel_, susp3ChartItem_, susp3mmChartItem_,
        susp3ChartItemWheel_, susp3mmChartItemWheel_, susp4ChartItem_, susp4mmChartItem_,
        susp4ChartItemWheel_, susp4mmChartItemWheel_, susp1VelocityChartItem_, susp1VelocityWheelChartItem_,
        susp2VelocityChartItem_, susp2VelocityWheelChartItem_, susp3VelocityChartItem_,
        susp3VelocityWheelChartItem_, susp4VelocityChartItem_, susp4VelocityWheelChartItem_,
        susp1AccelerationChartItem_, susp1AccelerationWheelChartItem_, susp2AccelerationChartItem_,
        susp2AccelerationWheelChartItem_, susp3AccelerationChartItem_, susp3AccelerationWheelChartItem_,
        susp4AccelerationChartItem_, susp4AccelerationWheelChartItem_, speedChartItem_, speed2ChartItem_,
        gpsSpeedChartItem_, imuChartItem_, imuChartItemX_, imuChartItemY_, imuChartItemZ_,
        imuChartItemGyroX_, imuChartItemGyroY_, imuChartItemGyroZ_, pressure1ChartItem_, pressure2ChartItem_,
        imuExt1ChartItem_, imuExt1ChartItemX_, imuExt1ChartItemY_, imuExt1ChartItemZ_,
        imuExt1ChartItemGyroX_, imuExt1ChartItemGyroY_, imuExt1ChartItemGyroZ_, imuExt2ChartItem_,
        imuExt2ChartItemX_, imuExt2ChartItemY_, imuExt2ChartItemZ_, imuExt2ChartItemGyroX_,
        imuExt2ChartItemGyroY_, imuExt2ChartItemGyroZ_, leaningAngleChartItem_, steeringChartItem_,
        steeringVelocityChartItem_, externalAcc100gChartItem1_, externalAcc100gChartItem2_,
        externalAcc100gChartItem3_, externalAcc100gChartItem4_, externalAcc100gChartItem5_,
        externalAcc100gChartItem6_, externalAcc100gChartItem7_, externalAcc100gChartItem8_,
        externalAcc200gChartItem1_, externalAcc200gChartItem2_, externalAcc200gChartItem3_,
        externalAcc200gChartItem4_, externalAcc200gChartItem5_, externalAcc200gChartItem6_,
        externalAcc200gChartItem7_, externalAcc200gChartItem8_]
    readonly property var brakeAxisSeries: [brakefChartItem_, brakeRChartItem_]
    readonly property var suspAxisSeries: [susp1ChartItem_, susp1ChartItemWheel_, susp2ChartItem_,
        susp2ChartItemWheel_, susp3ChartItem_, susp3ChartItemWheel_, susp4ChartItem_, susp4ChartItemWheel_]
    readonly property var suspAxismmSeries: [susp1mmChartItem_, susp1mmChartItemWheel_, susp2mmChartItem_,
        susp2mmChartItemWheel_, susp3mmChartItem_, susp3mmChartItemWheel_, susp4mmChartItem_,
        susp4mmChartItemWheel_]
    readonly property var suspVelocityAxisSeries: [susp1VelocityChartItem_, susp1VelocityWheelChartItem_,
        susp2VelocityChartItem_, susp2VelocityWheelChartItem_, susp3VelocityChartItem_,
        susp3VelocityWheelChartItem_, susp4VelocityChartItem_, susp4VelocityWheelChartItem_]
    readonly property var suspAccelerationAxisSeries: [susp1AccelerationChartItem_,
        susp1AccelerationWheelChartItem_, susp2AccelerationChartItem_, susp2AccelerationWheelChartItem_,
        susp3AccelerationChartItem_, susp3AccelerationWheelChartItem_, susp4AccelerationChartItem_,
        susp4AccelerationWheelChartItem_]
    readonly property var gpsSpeedAxisSeries: [speedChartItem_, speed2ChartItem_, gpsSpeedChartItem_]
    readonly property var imuAxisSeries: [imuChartItem_, imuExt1ChartItem_, imuExt2ChartItem_]
    readonly property var imuAxisXYZSeries: [imuChartItemX_, imuChartItemY_, imuChartItemZ_,
        imuExt1ChartItemX_, imuExt1ChartItemY_, imuExt1ChartItemZ_, imuExt2ChartItemX_, imuExt2ChartItemY_,
        imuExt2ChartItemZ_]
    readonly property var imuAxisGyroSeries: [imuChartItemGyroX_, imuChartItemGyroY_, imuChartItemGyroZ_,
        imuExt1ChartItemGyroX_, imuExt1ChartItemGyroY_, imuExt1ChartItemGyroZ_, imuExt2ChartItemGyroX_,
        imuExt2ChartItemGyroY_, imuExt2ChartItemGyroZ_]
    readonly property var pressureAxisSeries: [pressure1ChartItem_, pressure2ChartItem_]
    readonly property var leaningAngleAxisSeries: [leaningAngleChartItem_]
    readonly property var steeringAxisSeries: [steeringChartItem_]
    readonly property var steeringVelocityAxisSeries: [steeringVelocityChartItem_]
    readonly property var externalAcc100gAxisSeries: [externalAcc100gChartItem1_, externalAcc100gChartItem2_,
        externalAcc100gChartItem3_, externalAcc100gChartItem4_, externalAcc100gChartItem5_,
        externalAcc100gChartItem6_, externalAcc100gChartItem7_, externalAcc100gChartItem8_]
    readonly property var externalAcc200gAxisSeries: [externalAcc200gChartItem1_, externalAcc200gChartItem2_,
        externalAcc200gChartItem3_, externalAcc200gChartItem4_, externalAcc200gChartItem5_,
        externalAcc200gChartItem6_, externalAcc200gChartItem7_, externalAcc200gChartItem8_]

    property alias brakefChartItem: brakefChartItem_
    property alias brakeRChartItem: brakeRChartItem_
    property alias susp1ChartItem: susp1ChartItem_
    property alias susp1mmChartItem: susp1mmChartItem_
    property alias susp1ChartItemWheel: susp1ChartItemWheel_
    property alias susp1mmChartItemWheel: susp1mmChartItemWheel_
    property alias susp2ChartItem: susp2ChartItem_
    property alias susp2mmChartItem: susp2mmChartItem_
    property alias susp2ChartItemWheel: susp2ChartItemWheel_
    property alias susp2mmChartItemWheel: susp2mmChartItemWheel_
    property alias susp3ChartItem: susp3ChartItem_
    property alias susp3mmChartItem: susp3mmChartItem_
    property alias susp3ChartItemWheel: susp3ChartItemWheel_
    property alias susp3mmChartItemWheel: susp3mmChartItemWheel_
    property alias susp4ChartItem: susp4ChartItem_
    property alias susp4mmChartItem: susp4mmChartItem_
    property alias susp4ChartItemWheel: susp4ChartItemWheel_
    property alias susp4mmChartItemWheel: susp4mmChartItemWheel_
    property alias susp1VelocityChartItem: susp1VelocityChartItem_
    property alias susp1VelocityWheelChartItem: susp1VelocityWheelChartItem_
    property alias susp2VelocityChartItem: susp2VelocityChartItem_
    property alias susp2VelocityWheelChartItem: susp2VelocityWheelChartItem_
    property alias susp3VelocityChartItem: susp3VelocityChartItem_
    property alias susp3VelocityWheelChartItem: susp3VelocityWheelChartItem_
    property alias susp4VelocityChartItem: susp4VelocityChartItem_
    property alias susp4VelocityWheelChartItem: susp4VelocityWheelChartItem_
    property alias susp1AccelerationChartItem: susp1AccelerationChartItem_
    property alias susp1AccelerationWheelChartItem: susp1AccelerationWheelChartItem_
    property alias susp2AccelerationChartItem: susp2AccelerationChartItem_
    property alias susp2AccelerationWheelChartItem: susp2AccelerationWheelChartItem_
    property alias susp3AccelerationChartItem: susp3AccelerationChartItem_
    property alias susp3AccelerationWheelChartItem: susp3AccelerationWheelChartItem_
    property alias susp4AccelerationChartItem: susp4AccelerationChartItem_
    property alias susp4AccelerationWheelChartItem: susp4AccelerationWheelChartItem_
    property alias speedChartItem: speedChartItem_
    property alias speed2ChartItem: speed2ChartItem_
    property alias gpsSpeedChartItem: gpsSpeedChartItem_
    property alias imuChartItem: imuChartItem_
    property alias imuChartItemX: imuChartItemX_
    property alias imuChartItemY: imuChartItemY_
    property alias imuChartItemZ: imuChartItemZ_
    property alias imuChartItemGyroX: imuChartItemGyroX_
    property alias imuChartItemGyroY: imuChartItemGyroY_
    property alias imuChartItemGyroZ: imuChartItemGyroZ_
    property alias pressure1ChartItem: pressure1ChartItem_
    property alias pressure2ChartItem: pressure2ChartItem_
    property alias imuExt1ChartItem: imuExt1ChartItem_
    property alias imuExt1ChartItemX: imuExt1ChartItemX_
    property alias imuExt1ChartItemY: imuExt1ChartItemY_
    property alias imuExt1ChartItemZ: imuExt1ChartItemZ_
    property alias imuExt1ChartItemGyroX: imuExt1ChartItemGyroX_
    property alias imuExt1ChartItemGyroY: imuExt1ChartItemGyroY_
    property alias imuExt1ChartItemGyroZ: imuExt1ChartItemGyroZ_
    property alias imuExt2ChartItem: imuExt2ChartItem_
    property alias imuExt2ChartItemX: imuExt2ChartItemX_
    property alias imuExt2ChartItemY: imuExt2ChartItemY_
    property alias imuExt2ChartItemZ: imuExt2ChartItemZ_
    property alias imuExt2ChartItemGyroX: imuExt2ChartItemGyroX_
    property alias imuExt2ChartItemGyroY: imuExt2ChartItemGyroY_
    property alias imuExt2ChartItemGyroZ: imuExt2ChartItemGyroZ_
    property alias leaningAngleChartItem: leaningAngleChartItem_
    property alias steeringChartItem: steeringChartItem_
    property alias steeringVelocityChartItem: steeringVelocityChartItem_
    property alias externalAcc100gChartItem1: externalAcc100gChartItem1_
    property alias externalAcc100gChartItem2: externalAcc100gChartItem2_
    property alias externalAcc100gChartItem3: externalAcc100gChartItem3_
    property alias externalAcc100gChartItem4: externalAcc100gChartItem4_
    property alias externalAcc100gChartItem5: externalAcc100gChartItem5_
    property alias externalAcc100gChartItem6: externalAcc100gChartItem6_
    property alias externalAcc100gChartItem7: externalAcc100gChartItem7_
    property alias externalAcc100gChartItem8: externalAcc100gChartItem8_
    property alias externalAcc200gChartItem1: externalAcc200gChartItem1_
    property alias externalAcc200gChartItem2: externalAcc200gChartItem2_
    property alias externalAcc200gChartItem3: externalAcc200gChartItem3_
    property alias externalAcc200gChartItem4: externalAcc200gChartItem4_
    property alias externalAcc200gChartItem5: externalAcc200gChartItem5_
    property alias externalAcc200gChartItem6: externalAcc200gChartItem6_
    property alias externalAcc200gChartItem7: externalAcc200gChartItem7_
    property alias externalAcc200gChartItem8: externalAcc200gChartItem8_

    // A statistic of the run model by name, 0 while there is none.
    function modelFigure(name) {
        var v = runModel ? runModel[name] : undefined
        return typeof v === "number" ? v : 0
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

    function refreshFigures(wholeRun, alsoWindow) {
        for (var i = 0; i < allSeries.length; ++i) {
            var s = allSeries[i]
            var whole = wholeRun.indexOf(s) >= 0
            if (whole)
                s.updateAgregate()
            if (!whole || alsoWindow)
                s.updateRangeAgregate()
        }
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
            axisMax: 100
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
            axisMax: Math.max(root.notesTravel(0, false), root.notesTravel(1, true))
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
            readonly property bool measured: root.brakesType === UiLogic._PRESSURE || root.brakesType === UiLogic._HALTRIVE
            axisPosition: JolAxis.AxisRight
            showLabel: true
            label: root.brakesType === UiLogic._PRESSURE ? qsTr("Brake pressure (bar)")
                 : root.brakesType === UiLogic._HALTRIVE ? qsTr("Haltrive (Nm)") : qsTr("Brakes")
            axisMin: 0
            axisMax: measured ? Math.max(brakefChartItem_.maxValueInRange, brakeRChartItem_.maxValueInRange) : 1
            axisUnit: root.brakesType === UiLogic._PRESSURE ? " bar" : root.brakesType === UiLogic._HALTRIVE ? " Nm" : ""
            tickCount: 2
            visible: root.anyShown(root.brakeAxisSeries)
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

        SuspensionSeries {
            id: brakefChartItem_
            objectName: "brakefChartItem"
            xColumn: DataFields.BrakeTime
            yColumn: DataFields.Brake1
            axis: brakeAxis
            chartColor: Palette.brake1_t
            chartType: JolChartItem.AreaSeries
            shown: UiLogic.sFBrakeChecked
        }
        SuspensionSeries {
            id: brakeRChartItem_
            objectName: "brakeRChartItem"
            xColumn: DataFields.BrakeTime
            yColumn: DataFields.Brake2
            axis: brakeAxis
            chartColor: Palette.brake2_t
            chartType: JolChartItem.AreaSeries
            shown: UiLogic.sRBrakeChecked
        }
        SuspensionSeries {
            id: susp1ChartItem_
            objectName: "susp1ChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1
            axis: suspAxis
            chartColor: Palette.susp1
            shown: UiLogic.stSusp1Checked && ChartsVisibMgr.susp1 && root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp1mmChartItem_
            objectName: "susp1mmChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1_mm
            axis: suspAxismm
            chartColor: Palette.susp1
            shown: UiLogic.stSusp1Checked && ChartsVisibMgr.susp1 && !root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp1ChartItemWheel_
            objectName: "susp1ChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1_Wheel
            axis: suspAxis
            chartColor: Palette.susp1
            shown: UiLogic.stSusp1Checked && ChartsVisibMgr.susp1 && root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp1mmChartItemWheel_
            objectName: "susp1mmChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1_Wheel_mm
            axis: suspAxismm
            chartColor: Palette.susp1
            shown: UiLogic.stSusp1Checked && ChartsVisibMgr.susp1 && !root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp2ChartItem_
            objectName: "susp2ChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension2
            axis: suspAxis
            chartColor: Palette.susp2
            shown: UiLogic.stSusp2Checked && ChartsVisibMgr.susp2 && root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp2mmChartItem_
            objectName: "susp2mmChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension2_mm
            axis: suspAxismm
            chartColor: Palette.susp2
            shown: UiLogic.stSusp2Checked && ChartsVisibMgr.susp2 && !root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp2ChartItemWheel_
            objectName: "susp2ChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension2_Wheel
            axis: suspAxis
            chartColor: Palette.susp2
            shown: UiLogic.stSusp2Checked && ChartsVisibMgr.susp2 && root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp2mmChartItemWheel_
            objectName: "susp2mmChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension2_Wheel_mm
            axis: suspAxismm
            chartColor: Palette.susp2
            shown: UiLogic.stSusp2Checked && ChartsVisibMgr.susp2 && !root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp3ChartItem_
            objectName: "susp3ChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension3
            axis: suspAxis
            chartColor: Palette.susp3
            shown: UiLogic.stSusp3Checked && root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp3mmChartItem_
            objectName: "susp3mmChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension3_mm
            axis: suspAxismm
            chartColor: Palette.susp3
            shown: UiLogic.stSusp3Checked && !root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp3ChartItemWheel_
            objectName: "susp3ChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension3_Wheel
            axis: suspAxis
            chartColor: Palette.susp3
            shown: UiLogic.stSusp3Checked && root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp3mmChartItemWheel_
            objectName: "susp3mmChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension3_Wheel_mm
            axis: suspAxismm
            chartColor: Palette.susp3
            shown: UiLogic.stSusp3Checked && !root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp4ChartItem_
            objectName: "susp4ChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension4
            axis: suspAxis
            chartColor: Palette.susp4
            shown: UiLogic.stSusp4Checked && root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp4mmChartItem_
            objectName: "susp4mmChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension4_mm
            axis: suspAxismm
            chartColor: Palette.susp4
            shown: UiLogic.stSusp4Checked && !root.percent && !root.wheel
        }
        SuspensionSeries {
            id: susp4ChartItemWheel_
            objectName: "susp4ChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension4_Wheel
            axis: suspAxis
            chartColor: Palette.susp4
            shown: UiLogic.stSusp4Checked && root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp4mmChartItemWheel_
            objectName: "susp4mmChartItemWheel"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension4_Wheel_mm
            axis: suspAxismm
            chartColor: Palette.susp4
            shown: UiLogic.stSusp4Checked && !root.percent && root.wheel
        }
        SuspensionSeries {
            id: susp1VelocityChartItem_
            objectName: "susp1VelocityChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity1
            axis: suspVelocityAxis
            chartColor: Palette.susp1
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp1CompressionAvg")
            overrideNegAvg: root.modelFigure("susp1ReboundAvg")
            shown: UiLogic.svSusp1Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp1VelocityWheelChartItem_
            objectName: "susp1VelocityWheelChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity1_Wheel
            axis: suspVelocityAxis
            chartColor: Palette.susp1
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp1CompressionAvg")
            overrideNegAvg: root.modelFigure("susp1ReboundAvg")
            shown: UiLogic.svSusp1Checked && root.wheel
        }
        SuspensionSeries {
            id: susp2VelocityChartItem_
            objectName: "susp2VelocityChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity2
            axis: suspVelocityAxis
            chartColor: Palette.susp2
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp2CompressionAvg")
            overrideNegAvg: root.modelFigure("susp2ReboundAvg")
            shown: UiLogic.svSusp2Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp2VelocityWheelChartItem_
            objectName: "susp2VelocityWheelChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity2_Wheel
            axis: suspVelocityAxis
            chartColor: Palette.susp2
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp2CompressionAvg")
            overrideNegAvg: root.modelFigure("susp2ReboundAvg")
            shown: UiLogic.svSusp2Checked && root.wheel
        }
        SuspensionSeries {
            id: susp3VelocityChartItem_
            objectName: "susp3VelocityChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity3
            axis: suspVelocityAxis
            chartColor: Palette.susp3
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp3CompressionAvg")
            overrideNegAvg: root.modelFigure("susp3ReboundAvg")
            shown: UiLogic.svSusp3Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp3VelocityWheelChartItem_
            objectName: "susp3VelocityWheelChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity3_Wheel
            axis: suspVelocityAxis
            chartColor: Palette.susp3
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp3CompressionAvg")
            overrideNegAvg: root.modelFigure("susp3ReboundAvg")
            shown: UiLogic.svSusp3Checked && root.wheel
        }
        SuspensionSeries {
            id: susp4VelocityChartItem_
            objectName: "susp4VelocityChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity4
            axis: suspVelocityAxis
            chartColor: Palette.susp4
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp4CompressionAvg")
            overrideNegAvg: root.modelFigure("susp4ReboundAvg")
            shown: UiLogic.svSusp4Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp4VelocityWheelChartItem_
            objectName: "susp4VelocityWheelChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SuspensionVelocity4_Wheel
            axis: suspVelocityAxis
            chartColor: Palette.susp4
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp4CompressionAvg")
            overrideNegAvg: root.modelFigure("susp4ReboundAvg")
            shown: UiLogic.svSusp4Checked && root.wheel
        }
        SuspensionSeries {
            id: susp1AccelerationChartItem_
            objectName: "susp1AccelerationChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration1
            axis: suspAccelerationAxis
            chartColor: Palette.susp1
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp1CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp1ReboundAccAvg")
            shown: UiLogic.saSusp1Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp1AccelerationWheelChartItem_
            objectName: "susp1AccelerationWheelChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration1_Wheel
            axis: suspAccelerationAxis
            chartColor: Palette.susp1
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp1CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp1ReboundAccAvg")
            shown: UiLogic.saSusp1Checked && root.wheel
        }
        SuspensionSeries {
            id: susp2AccelerationChartItem_
            objectName: "susp2AccelerationChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration2
            axis: suspAccelerationAxis
            chartColor: Palette.susp2
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp2CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp2ReboundAccAvg")
            shown: UiLogic.saSusp2Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp2AccelerationWheelChartItem_
            objectName: "susp2AccelerationWheelChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration2_Wheel
            axis: suspAccelerationAxis
            chartColor: Palette.susp2
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp2CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp2ReboundAccAvg")
            shown: UiLogic.saSusp2Checked && root.wheel
        }
        SuspensionSeries {
            id: susp3AccelerationChartItem_
            objectName: "susp3AccelerationChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration3
            axis: suspAccelerationAxis
            chartColor: Palette.susp3
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp3CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp3ReboundAccAvg")
            shown: UiLogic.saSusp3Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp3AccelerationWheelChartItem_
            objectName: "susp3AccelerationWheelChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration3_Wheel
            axis: suspAccelerationAxis
            chartColor: Palette.susp3
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp3CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp3ReboundAccAvg")
            shown: UiLogic.saSusp3Checked && root.wheel
        }
        SuspensionSeries {
            id: susp4AccelerationChartItem_
            objectName: "susp4AccelerationChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration4
            axis: suspAccelerationAxis
            chartColor: Palette.susp4
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp4CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp4ReboundAccAvg")
            shown: UiLogic.saSusp4Checked && !root.wheel
        }
        SuspensionSeries {
            id: susp4AccelerationWheelChartItem_
            objectName: "susp4AccelerationWheelChartItem"
            xColumn: DataFields.SuspensionAccelerationTime
            yColumn: DataFields.SuspensionAcceleration4_Wheel
            axis: suspAccelerationAxis
            chartColor: Palette.susp4
            penStyle: Qt.CustomDashLine
            overridePosAvg: root.modelFigure("susp4CompressionAccAvg")
            overrideNegAvg: root.modelFigure("susp4ReboundAccAvg")
            shown: UiLogic.saSusp4Checked && root.wheel
        }
        SuspensionSeries {
            id: speedChartItem_
            objectName: "speedChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SensorSpeed1
            axis: gpsSpeedAxis
            chartColor: Palette.speedSensor1
            shown: UiLogic.sSpeedSensor1Checked
        }
        SuspensionSeries {
            id: speed2ChartItem_
            objectName: "speed2ChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.SensorSpeed2
            axis: gpsSpeedAxis
            chartColor: Palette.speedSensor2
            shown: UiLogic.sSpeedSensor2Checked
        }
        SuspensionSeries {
            id: gpsSpeedChartItem_
            objectName: "gpsSpeedChartItem"
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.GpsSpeed
            axis: gpsSpeedAxis
            chartColor: Palette.gpsSpeed
            shown: UiLogic.sSpeedGpsChecked
        }
        SuspensionSeries {
            id: imuChartItem_
            objectName: "imuChartItem"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalAccTotal
            axis: imuAxis
            chartColor: Palette.internalAccTotal
            shown: UiLogic.sImuAccTotChecked
        }
        SuspensionSeries {
            id: imuChartItemX_
            objectName: "imuChartItemX"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalAccX
            axis: imuAxisXYZ
            chartColor: Palette.internalAccX
            shown: UiLogic.sImuAccXChecked
        }
        SuspensionSeries {
            id: imuChartItemY_
            objectName: "imuChartItemY"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalAccY
            axis: imuAxisXYZ
            chartColor: Palette.internalAccY
            shown: UiLogic.sImuAccYChecked
        }
        SuspensionSeries {
            id: imuChartItemZ_
            objectName: "imuChartItemZ"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalAccZ
            axis: imuAxisXYZ
            chartColor: Palette.internalAccZ
            shown: UiLogic.sImuAccZChecked
        }
        SuspensionSeries {
            id: imuChartItemGyroX_
            objectName: "imuChartItemGyroX"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalGyroX
            axis: imuAxisGyro
            chartColor: Palette.internalGyroX
            shown: UiLogic.sImuGyroXChecked
        }
        SuspensionSeries {
            id: imuChartItemGyroY_
            objectName: "imuChartItemGyroY"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalGyroY
            axis: imuAxisGyro
            chartColor: Palette.internalGyroY
            shown: UiLogic.sImuGyroYChecked
        }
        SuspensionSeries {
            id: imuChartItemGyroZ_
            objectName: "imuChartItemGyroZ"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.InternalGyroZ
            axis: imuAxisGyro
            chartColor: Palette.internalGyroZ
            shown: UiLogic.sImuGyroZChecked
        }
        SuspensionSeries {
            id: pressure1ChartItem_
            objectName: "pressure1ChartItem"
            xColumn: DataFields.PressureTime1
            yColumn: DataFields.Pressure1
            axis: pressureAxis
            chartColor: Palette.pressure1
            shown: UiLogic.sPressure1Checked
        }
        SuspensionSeries {
            id: pressure2ChartItem_
            objectName: "pressure2ChartItem"
            xColumn: DataFields.PressureTime2
            yColumn: DataFields.Pressure2
            axis: pressureAxis
            chartColor: Palette.pressure2
            shown: UiLogic.sPressure2Checked
        }
        SuspensionSeries {
            id: imuExt1ChartItem_
            objectName: "imuExt1ChartItem"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalAccTotal1
            axis: imuAxis
            chartColor: Palette.external1AccTotal
            shown: UiLogic.sImuExt1AccTotChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemX_
            objectName: "imuExt1ChartItemX"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalAccX1
            axis: imuAxisXYZ
            chartColor: Palette.external1AccX
            shown: UiLogic.sImuExt1AccXChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemY_
            objectName: "imuExt1ChartItemY"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalAccY1
            axis: imuAxisXYZ
            chartColor: Palette.external1AccY
            shown: UiLogic.sImuExt1AccYChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemZ_
            objectName: "imuExt1ChartItemZ"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalAccZ1
            axis: imuAxisXYZ
            chartColor: Palette.external1AccZ
            shown: UiLogic.sImuExt1AccZChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemGyroX_
            objectName: "imuExt1ChartItemGyroX"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalGyroX1
            axis: imuAxisGyro
            chartColor: Palette.external1GyroX
            shown: UiLogic.sImuExt1GyroXChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemGyroY_
            objectName: "imuExt1ChartItemGyroY"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalGyroY1
            axis: imuAxisGyro
            chartColor: Palette.external1GyroY
            shown: UiLogic.sImuExt1GyroYChecked
        }
        SuspensionSeries {
            id: imuExt1ChartItemGyroZ_
            objectName: "imuExt1ChartItemGyroZ"
            xColumn: DataFields.ExternalAccTime1
            yColumn: DataFields.ExternalGyroZ1
            axis: imuAxisGyro
            chartColor: Palette.external1GyroZ
            shown: UiLogic.sImuExt1GyroZChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItem_
            objectName: "imuExt2ChartItem"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalAccTotal2
            axis: imuAxis
            chartColor: Palette.external2AccTotal
            shown: UiLogic.sImuExt2AccTotChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemX_
            objectName: "imuExt2ChartItemX"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalAccX2
            axis: imuAxisXYZ
            chartColor: Palette.external2AccX
            shown: UiLogic.sImuExt2AccXChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemY_
            objectName: "imuExt2ChartItemY"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalAccY2
            axis: imuAxisXYZ
            chartColor: Palette.external2AccY
            shown: UiLogic.sImuExt2AccYChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemZ_
            objectName: "imuExt2ChartItemZ"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalAccZ2
            axis: imuAxisXYZ
            chartColor: Palette.external2AccZ
            shown: UiLogic.sImuExt2AccZChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemGyroX_
            objectName: "imuExt2ChartItemGyroX"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalGyroX2
            axis: imuAxisGyro
            chartColor: Palette.external2GyroX
            shown: UiLogic.sImuExt2GyroXChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemGyroY_
            objectName: "imuExt2ChartItemGyroY"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalGyroY2
            axis: imuAxisGyro
            chartColor: Palette.external2GyroY
            shown: UiLogic.sImuExt2GyroYChecked
        }
        SuspensionSeries {
            id: imuExt2ChartItemGyroZ_
            objectName: "imuExt2ChartItemGyroZ"
            xColumn: DataFields.ExternalAccTime2
            yColumn: DataFields.ExternalGyroZ2
            axis: imuAxisGyro
            chartColor: Palette.external2GyroZ
            shown: UiLogic.sImuExt2GyroZChecked
        }
        SuspensionSeries {
            id: leaningAngleChartItem_
            objectName: "leaningAngleChartItem"
            xColumn: DataFields.LeaningAngleTime
            yColumn: DataFields.LeaningAngle
            axis: leaningAngleAxis
            chartColor: Palette.leaningAngle
            shown: UiLogic.leaningAngleChecked
        }
        SuspensionSeries {
            id: steeringChartItem_
            objectName: "steeringChartItem"
            xColumn: DataFields.SteeringTime
            yColumn: DataFields.Steering
            axis: steeringAxis
            chartColor: Palette.steeringPos1
            shown: UiLogic.steering1Checked
        }
        SuspensionSeries {
            id: steeringVelocityChartItem_
            objectName: "steeringVelocityChartItem"
            xColumn: DataFields.SteeringTime
            yColumn: DataFields.SteeringVelocity
            axis: steeringVelocityAxis
            chartColor: Palette.steeringVelo1
            shown: UiLogic.steeringVelocity1Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem1_
            objectName: "externalAcc100gChartItem1"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc1_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc1_100g
            shown: UiLogic.sExternalAcc100g1Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem2_
            objectName: "externalAcc100gChartItem2"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc2_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc2_100g
            shown: UiLogic.sExternalAcc100g2Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem3_
            objectName: "externalAcc100gChartItem3"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc3_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc3_100g
            shown: UiLogic.sExternalAcc100g3Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem4_
            objectName: "externalAcc100gChartItem4"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc4_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc4_100g
            shown: UiLogic.sExternalAcc100g4Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem5_
            objectName: "externalAcc100gChartItem5"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc5_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc5_100g
            shown: UiLogic.sExternalAcc100g5Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem6_
            objectName: "externalAcc100gChartItem6"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc6_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc6_100g
            shown: UiLogic.sExternalAcc100g6Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem7_
            objectName: "externalAcc100gChartItem7"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc7_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc7_100g
            shown: UiLogic.sExternalAcc100g7Checked
        }
        SuspensionSeries {
            id: externalAcc100gChartItem8_
            objectName: "externalAcc100gChartItem8"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc8_100g
            axis: externalAcc100gAxis
            chartColor: Palette.externalAcc8_100g
            shown: UiLogic.sExternalAcc100g8Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem1_
            objectName: "externalAcc200gChartItem1"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc1_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc1_200g
            shown: UiLogic.sExternalAcc200g1Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem2_
            objectName: "externalAcc200gChartItem2"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc2_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc2_200g
            shown: UiLogic.sExternalAcc200g2Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem3_
            objectName: "externalAcc200gChartItem3"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc3_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc3_200g
            shown: UiLogic.sExternalAcc200g3Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem4_
            objectName: "externalAcc200gChartItem4"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc4_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc4_200g
            shown: UiLogic.sExternalAcc200g4Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem5_
            objectName: "externalAcc200gChartItem5"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc5_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc5_200g
            shown: UiLogic.sExternalAcc200g5Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem6_
            objectName: "externalAcc200gChartItem6"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc6_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc6_200g
            shown: UiLogic.sExternalAcc200g6Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem7_
            objectName: "externalAcc200gChartItem7"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc7_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc7_200g
            shown: UiLogic.sExternalAcc200g7Checked
        }
        SuspensionSeries {
            id: externalAcc200gChartItem8_
            objectName: "externalAcc200gChartItem8"
            xColumn: DataFields.InternalAccTime
            yColumn: DataFields.ExternalAcc8_200g
            axis: externalAcc200gAxis
            chartColor: Palette.externalAcc8_200g
            shown: UiLogic.sExternalAcc200g8Checked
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
