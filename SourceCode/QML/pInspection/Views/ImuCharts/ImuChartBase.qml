import QtQuick 2.15
import QtQml 2.15
import Qt.labs.qmlmodels 1.0
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Custom"

// An IMU chart: every sample of an inertial channel drawn against the suspension travel
// (position chart) or velocity (velocity chart) of suspension 1 or 2 at the same row. The 72
// series (9 channels x 2 suspensions x 4 travel variants) are generated from the tables below;
// one variant per channel and suspension is drawn, chosen by the tab's flags in UiLogic and
// by the travel type and unit. The chart documents set the x range and the three y axes.
AnalysisChartFrame {
    id: base

    // "p" (position) or "v" (velocity): the prefix of this tab's flags in UiLogic.
    property string prefix: "p"
    readonly property bool velocity: prefix === "v"
    readonly property string kind: velocity ? "Velocity" : "Position"
    property alias accAxis: accAxis
    property alias gyroAxis: gyroAxis
    property alias extAxis: extAxis
    property alias blankAxis: blankAxis
    property alias originModel: originModel
    property alias originItem: originItem
    property alias verticalOriginItem: verticalOriginItem
    property alias seriesInstantiator: seriesInstantiator
    // The first drawn series, for the documents that read one (report pages).
    readonly property QtObject chartItem: drawnSeries.length > 0 ? drawnSeries[0] : null

    // Set by the chart documents: the x range and the axes' initial ranges. A dialog's zoom
    // assigns the chart's and axes' limits, which then no longer follow these.
    property real xMinVal: 0
    property real xMaxVal: 100
    property real accMin: -16
    property real accMax: -accAxis.axisMin
    property real gyroMin: -250
    property real gyroMax: -gyroAxis.axisMin
    property real extMin: -100
    property real extMax: -extAxis.axisMin
    property bool blankAxisShown: false
    property string xLabel: ""
    property int tickMultipleOf: 0

    readonly property QtObject runModel: Jol.run.mainData.model

    // Channels in series order: name part, y column, flag suffix, axis (0 acceleration,
    // 1 gyroscope, 2 external) and colour role.
    readonly property var channels: [
        { key: "imuX", column: "InternalAccX", flag: "ImuAccXChecked", axis: 0, colour: "internalAccX" },
        { key: "imuY", column: "InternalAccY", flag: "ImuAccYChecked", axis: 0, colour: "internalAccY" },
        { key: "imuZ", column: "InternalAccZ", flag: "ImuAccZChecked", axis: 0, colour: "internalAccZ" },
        { key: "imuGyroX", column: "InternalGyroX", flag: "ImuGyroXChecked", axis: 1, colour: "internalGyroX" },
        { key: "imuGyroY", column: "InternalGyroY", flag: "ImuGyroYChecked", axis: 1, colour: "internalGyroY" },
        { key: "imuGyroZ", column: "InternalGyroZ", flag: "ImuGyroZChecked", axis: 1, colour: "internalGyroZ" },
        { key: "externalAcc1", column: "ExternalAcc1_100g", flag: "ExternalAcc1Checked", axis: 2, colour: "externalAcc1_100g" },
        { key: "externalAcc2", column: "ExternalAcc2_100g", flag: "ExternalAcc2Checked", axis: 2, colour: "externalAcc2_100g" },
        { key: "externalAcc3", column: "ExternalAcc3_100g", flag: "ExternalAcc3Checked", axis: 2, colour: "externalAcc3_100g" }
    ]
    // Travel variants: name part, travel type and unit that draw it, x column suffixes.
    readonly property var variants: [
        { key: "susPercentage", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, position: "", velocity: "" },
        { key: "susMm", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, position: "_mm", velocity: "" },
        { key: "wheelPercentage", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, position: "_Wheel", velocity: "_Wheel" },
        { key: "wheelMm", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, position: "_Wheel_mm", velocity: "_Wheel" }
    ]
    // How many series the interactor may pick, from the first: the position chart stops after
    // external accelerometer 1.
    property int pickableCount: 72

    // Whole-number labels while the ticks fall on whole numbers; a zoomed-in axis (±1 g) gets
    // a decimal, so that no two ticks read the same.
    function tickDecimals(min, max, ticks) {
        var step = (max - min) / (ticks - 1)
        return Math.abs(step - Math.round(step)) < 1e-9 ? 0 : 1
    }

    function flag(suffix) {
        return UiLogic[prefix + suffix] === true
    }
    readonly property bool anyAcc: flag("ImuAccXChecked") || flag("ImuAccYChecked") || flag("ImuAccZChecked")
    readonly property bool anyGyro: flag("ImuGyroXChecked") || flag("ImuGyroYChecked") || flag("ImuGyroZChecked")
    readonly property bool anyExternal: flag("ExternalAcc1Checked") || flag("ExternalAcc2Checked")
                                        || flag("ExternalAcc3Checked")
    readonly property int chartType: UiLogic[prefix + "ImuChartType"]
    readonly property bool syncSelec: UiLogic[prefix + "ImuSyncSelec"] === true

    // Series i: channel i / 8, suspension (i % 8) / 4 + 1, variant i % 4.
    function seriesSpec(i) {
        var ch = channels[Math.floor(i / 8)]
        var susp = Math.floor((i % 8) / 4) + 1
        var v = variants[i % 4]
        var x = velocity ? "SuspensionVelocity" + susp + v.velocity : "Suspension" + susp + v.position
        var role = velocity && ch.axis !== 2 ? "susp" + susp + "_t"
                                             : (susp === 2 ? "comp_" : "") + ch.colour + "_t"
        return {
            name: ch.key + "ChartsScatteredSusp" + susp + kind + "Item_" + v.key,
            channel: ch, susp: susp, variant: v,
            xColumn: DataFields[x], yColumn: DataFields[ch.column], role: role
        }
    }
    function seriesDrawn(spec) {
        return flag("ImuSusp" + spec.susp + "Checked") && flag(spec.channel.flag)
                && CppUiLogic.suspTravelType === spec.variant.type
                && CppUiLogic.suspTravelUnit === spec.variant.unit
    }
    function seriesAt(i) {
        return seriesInstantiator.objectAt(i)
    }
    function seriesNamed(name) {
        for (var i = 0; i < seriesInstantiator.count; ++i) {
            if (seriesInstantiator.objectAt(i).objectName === name)
                return seriesInstantiator.objectAt(i)
        }
        return null
    }
    readonly property var allSeries: {
        var list = []
        for (var i = 0; i < seriesInstantiator.count; ++i)
            list.push(seriesInstantiator.objectAt(i))
        return list
    }
    // The series the flags, travel type and unit choose (their visibility follows, delayed).
    readonly property var drawnSeries: allSeries.filter(function (s) { return s && seriesDrawn(s.spec) })

    // The origin lines' rows: the horizontal line (rows 0, 1), the vertical one (rows 2, 3).
    function writeOrigin() {
        originModel.rows = [{ "x": -100000, "y": 0 }, { "x": 100000, "y": 0 },
                            { "x": 0, "y": -100000 }, { "x": 0, "y": 100000 }]
    }

    Component.onCompleted: writeOrigin()

    syncFlag: prefix + "ImuSyncSelec"
    pickableSeries: allSeries.slice(0, pickableCount)
    chart: jolChart

    onChartTypeChanged: repaintTimer.restart()
    onSyncSelecChanged: repaintTimer.restart()

    Connections {
        target: JolSM.imuChartsView
        function onApplySelection(name) {
            // The position chart keeps its series' window figures current: scanned side by
            // side, each channel's window once for all the travels it is drawn against.
            if (!base.velocity)
                chart.updateRangeAgregates()
            base.writeOrigin()
            chart.dirty = true
        }
        function onConfigureCharts(name) {
            chart.dirty = true
        }
        function onUpdateCharts(name) {
            if (base.active)
                chart.updateChart()
        }
    }

    // A new scale leaves the clicked point's label where the point no longer is.
    Connections {
        target: accAxis
        function onAxisMaxChanged() { interactor.interactorVisible = false }
    }
    Connections {
        target: extAxis
        function onAxisMaxChanged() { interactor.interactorVisible = false }
    }

    JolChart {
        id: jolChart
        // The whole of a long run: its points found and drawn on the pool, the window going on.
        paintsInBackground: true
        anchors.fill: parent
        decimalNumbers: 0
        syncSelection: base.syncSelec
        xMin: base.xMinVal
        xMax: base.xMaxVal
        xLabel: base.xLabel
        tickMultipleOf: base.tickMultipleOf

        // First of the left axes, so that it only widens the left margin.
        JolAxis {
            id: blankAxis
            objectName: "blankAxis"
            axisPosition: JolAxis.AxisLeft
            showLabel: false
            visible: base.blankAxisShown
            axisMin: 0
            axisMax: 0
            tickCount: 0
        }
        JolAxis {
            id: accAxis
            objectName: "accAxis"
            label: qsTr("Acceleration") + " (g)"
            axisPosition: JolAxis.AxisLeft
            visible: base.anyAcc
            axisMin: base.accMin
            axisMax: base.accMax
            decimalNumbers: base.tickDecimals(axisMin, axisMax, tickCount)
            axisUnit: "g"
        }
        JolAxis {
            id: extAxis
            objectName: "extAxis"
            label: qsTr("External acc.") + " (g)"
            axisPosition: JolAxis.AxisLeft
            visible: base.anyExternal
            axisMin: base.extMin
            axisMax: base.extMax
            decimalNumbers: base.tickDecimals(axisMin, axisMax, tickCount)
            axisUnit: "g"
        }
        JolAxis {
            id: gyroAxis
            objectName: "gyroAxis"
            label: qsTr("Gyroscope") + " (°/s)"
            axisPosition: JolAxis.AxisRight
            visible: base.anyGyro
            axisMin: base.gyroMin
            axisMax: base.gyroMax
            decimalNumbers: base.tickDecimals(axisMin, axisMax, tickCount)
            axisUnit: "°/s"
        }

        // An instantiator, not a repeater: its objects are its QObject children, so the chart
        // finds them among its descendants; each is placed in the chart for its visibility.
        Instantiator {
            id: seriesInstantiator
            model: 72

            delegate: JolChartItem {
                id: series

                readonly property var spec: base.seriesSpec(index)

                parent: jolChart
                objectName: spec.name
                model: base.runModel
                chartType: base.chartType
                xColumn: spec.xColumn
                yColumn: spec.yColumn
                axis: spec.channel.axis === 0 ? accAxis : spec.channel.axis === 1 ? gyroAxis : extAxis
                chartColor: Palette[spec.role]

                // Delayed, so a change of travel type or unit swaps series in one repaint.
                Binding on visible {
                    value: base.seriesDrawn(series.spec)
                    delayed: true
                }
            }
        }

        JolChartItem {
            id: originItem
            objectName: "originItem"
            model: originModel
            axis: accAxis
            chartType: JolChartItem.LineSeries
            chartColor: Palette.redOrigin
            displayMargin: false
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1
            dataSize: 2
            selectedRangeStart: 0
            selectedRangeEnd: 2
        }
        JolChartItem {
            id: verticalOriginItem
            objectName: "verticalOriginItem"
            visible: base.velocity
            model: originModel
            axis: accAxis
            chartType: JolChartItem.LineSeries
            chartColor: Palette.redOrigin
            displayMargin: false
            xColumn: DataFields.SuspensionTime
            yColumn: DataFields.Suspension1
            dataSize: 4
            selectedRangeStart: 2
            selectedRangeEnd: 4
        }

        // The long series are on their way.
        LoadingSpinner {
            anchors.centerIn: parent
            width: 64
            visible: jolChart.painting
            loading: visible
        }
    }

    TableModel {
        id: originModel
        TableModelColumn { display: "x" }
        TableModelColumn { display: "y" }
    }
}
