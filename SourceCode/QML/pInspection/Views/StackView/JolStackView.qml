import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../Interactors"
import "BrakeModes.js" as BrakeModes

// The stacked charts: one time chart per channel the run carries, all on the current window,
// each beside a panel of its window figures; the lap and split bar above, the zoom indicator
// below. Every selection marks all charts dirty and repaints the visible ones.
Item {
    id: stackView

    // One entry per row, top to bottom: whether the run carries it, its panel title, its chart
    // document and what its panel shows ("series": the chart's series; "speed1", "speed2" and
    // "brakes", see rowPanel).
    readonly property var rowTable: buildRowTable()
    // Row indices in painting order: cadence before power.
    readonly property var paintOrder: {
        var order = []
        for (var i = 0; i < 30; ++i)
            order.push(i)
        return order.concat([31, 30])
    }
    property alias flickable: flick
    property alias rows: rowRepeater
    // The kind each brake of the main run was converted in: each is shown in its own unit.
    readonly property var brakeModes: jolMainRun.brakesData.brakeModes

    objectName: "stackView"
    visible: false

    function buildRowTable() {
        var bike = function () {
            return CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
        }
        var suspension = function () { return CppUiLogic.suspTravelType === SuspTravelType.Suspension }
        var table = [
            { chart: "Chart_Suspension1", flag: function () { return ChartsVisibMgr.susp1 },
              title: function () { return bike() ? (suspension() ? qsTr("Fork") : qsTr("Front wheel")) : qsTr("Front left") } },
            { chart: "Chart_Suspension2", flag: function () { return ChartsVisibMgr.susp2 },
              title: function () { return bike() ? (suspension() ? qsTr("Shock") : qsTr("Rear wheel")) : qsTr("Front right") } },
            { chart: "Chart_Suspension3", flag: function () { return ChartsVisibMgr.susp3 },
              title: function () { return CppUiLogic.runType === UiLogic._CAR ? qsTr("Rear left") : qsTr("Rear") } },
            { chart: "Chart_Suspension4", flag: function () { return ChartsVisibMgr.susp4 },
              title: function () { return qsTr("Rear right") } },
            { chart: "Chart_Speed1", panel: "speed1",
              flag: function () { return ChartsVisibMgr.speed1 || ChartsVisibMgr.internalGPS },
              title: function () { return ChartsVisibMgr.speed2 ? qsTr("F speed") : qsTr("Speed") } },
            { chart: "Chart_Speed2", panel: "speed2", flag: function () { return ChartsVisibMgr.speed2 },
              title: function () { return qsTr("R speed") } },
            { chart: "Chart_IMU", flag: function () { return ChartsVisibMgr.internalImu },
              title: function () { return qsTr("IMU") } },
            { chart: "Chart_Brakes", panel: "brakes",
              flag: function () { return ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 },
              title: function () {
                  // A pressure or torque title only when every shown brake is one.
                  var mode = BrakeModes.commonMode(stackView.brakeModes, [ChartsVisibMgr.brake1, ChartsVisibMgr.brake2])
                  return mode === UiLogic._PRESSURE ? qsTr("Brake pressure")
                       : mode === UiLogic._HALTRIVE ? qsTr("Haltrive") : qsTr("Brakes")
              } },
            { chart: "Chart_Pressure1", flag: function () { return ChartsVisibMgr.pressure1 },
              title: function () { return qsTr("Pressure") + " 1" } },
            { chart: "Chart_Pressure2", flag: function () { return ChartsVisibMgr.pressure2 },
              title: function () { return qsTr("Pressure") + " 2" } },
            { chart: "Chart_ExtImu1", flag: function () { return ChartsVisibMgr.extImu1 },
              title: function () { return qsTr("IMU") + " 1" } },
            { chart: "Chart_ExtImu2", flag: function () { return ChartsVisibMgr.extImu2 },
              title: function () { return qsTr("IMU") + " 2" } },
            { chart: "Chart_Steering", flag: function () { return ChartsVisibMgr.steering1 },
              title: function () { return qsTr("Steering") } }
        ]
        var accRow = function (range, n) {
            return {
                chart: range === 100 ? "Chart_ExtAcc" + n : "Chart_ExtAcc200g_" + n,
                flag: function () { return ChartsVisibMgr["extAcc" + range + "g" + n] },
                title: function () { return (range === 100 ? qsTr("Acc 100g") : qsTr("Acc 200g")) + " " + n }
            }
        }
        for (var k = 1; k <= 8; ++k)
            table.push(accRow(100, k))
        for (k = 1; k <= 8; ++k)
            table.push(accRow(200, k))
        table.push({ chart: "Chart_HeartRate", flag: function () { return ChartsVisibMgr.heartRate },
                     title: function () { return qsTr("Heart rate") } })
        table.push({ chart: "Chart_CyclingPower", flag: function () { return ChartsVisibMgr.cyclingPower },
                     title: function () { return qsTr("Power") } })
        table.push({ chart: "Chart_CyclingCadence", flag: function () { return ChartsVisibMgr.cyclingCadence },
                     title: function () { return qsTr("Cadence") } })
        return table
    }

    // The chart component of row i (0-based), or null.
    function chartAt(i) {
        var row = rowRepeater.itemAt(i)
        return row ? row.chartComponent : null
    }

    // Every chart to be laid out again, its series' explicit windows read anew.
    function markAllDirty() {
        for (var i = 0; i < rowRepeater.count; ++i) {
            var c = chartAt(i)
            if (c) {
                c.rangeRevision = c.rangeRevision + 1
                c.chart.dirty = true
            }
        }
    }

    // Window and whole-column statistics, then the pictures; hidden rows skip both. The
    // charts are updated together: their lines are thinned side by side on the pool.
    function updateAllCharts() {
        var charts = []
        for (var i = 0; i < paintOrder.length; ++i) {
            var c = chartAt(paintOrder[i])
            if (c)
                charts.push(c.chart)
        }
        if (charts.length > 0)
            charts[0].updateCharts(charts, true, true)
        shareLabelShift()
    }

    // One label room for every row, the widest labels' ("20000" km/h), so that no label is cut
    // and the time axes still line up; rows laid out with another room are laid out again.
    function shareLabelShift() {
        var shift = 30
        for (var i = 0; i < rowRepeater.count; ++i) {
            var c = chartAt(i)
            if (c && c.chart.visible)
                shift = Math.max(shift, c.chart.tickLabelRoom())
        }
        var charts = []
        for (i = 0; i < rowRepeater.count; ++i) {
            c = chartAt(i)
            if (!c || c.labelShift === shift)
                continue
            c.labelShift = shift
            c.chart.dirty = true
            charts.push(c.chart)
        }
        if (charts.length > 0)
            charts[0].updateCharts(charts, false, false)
    }

    Connections {
        target: JolSM.stackView
        function onConfigureCharts(name) {
            console.debug("STACK VIEW CONFIGURE CHARTS")
            stackView.markAllDirty()
        }
        function onApplySelection(name) {
            console.debug("STACK VIEW APPLY SELECTION")
            stackView.markAllDirty()
        }
        function onUpdateCharts(name) {
            console.debug("STACK VIEW UPDATE CHARTS")
            stackView.updateAllCharts()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        // Its blocks lie over the plot areas of the charts.
        SplitLapIndicator {
            id: lapBar
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            indicatorArea.width: zoomIndicator.width - 40
            indicatorArea.x: lapBar.width - indicatorArea.width - 25
        }

        Flickable {
            id: flick
            objectName: "stackFlickable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            contentWidth: rowColumn.width - 15
            contentHeight: Math.max(rowColumn.height, 0.6 * UiSettings.screenHeight)

            ScrollBar.vertical: ScrollBar {
                policy: rowColumn.height > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: rowColumn
                width: flick.width - 15
                spacing: UiSettings.spacing

                Repeater {
                    id: rowRepeater
                    model: stackView.rowTable.length

                    delegate: ChartsRowLayout {
                        id: row

                        readonly property var entry: stackView.rowTable[index]
                        readonly property string panelKind: entry.panel || "series"
                        readonly property Item chartComponent: chartLoader.item
                        readonly property bool brakes: panelKind === "brakes"
                        readonly property string frontBrakeMode: BrakeModes.modeOf(stackView.brakeModes, 1)
                        readonly property string rearBrakeMode: BrakeModes.modeOf(stackView.brakeModes, 2)
                        // The series whose window figures the panel shows.
                        readonly property QtObject valueSeries: {
                            var c = chartComponent
                            if (!c || brakes)
                                return null
                            if (panelKind === "speed1" && c.chartItem.maxValueInRange === 0)
                                return c.gpsChartItem
                            return c.chartItem
                        }
                        property alias panel: panel

                        objectName: "stackRow" + (index + 1)
                        visible: entry.flag()

                        SV_TitledPanel {
                            id: panel
                            Layout.fillHeight: true
                            Layout.preferredWidth: 0.08 * UiSettings.screenWidth
                            title: row.entry.title()
                            isBreaksPanel: row.brakes
                            hasFigures: Jol.run.mainData.isOpen
                            leftHasFigure: hasFigures && (!row.brakes || ChartsVisibMgr.brake1)
                            rightHasFigure: hasFigures && (!row.brakes || ChartsVisibMgr.brake2)
                            assignedChartItem: !row.chartComponent || row.brakes ? null
                                             : row.panelKind === "series" ? row.chartComponent.chartItem
                                                                          : row.chartComponent.gpsChartItem
                            leftColTitle: row.brakes ? qsTr("Front") : qsTranslate("most-used", "Avg")
                            rightColTitle: row.brakes ? qsTr("Rear") : qsTranslate("most-used", "Max")
                            // Each brake in its own kind: a pressure or torque brake by its window
                            // average in its unit, an on/off or lever brake by its braking time within
                            // the window, in seconds (the average of a 0/1 series is a share, not a time).
                            leftColData: !row.brakes ? (row.valueSeries ? row.valueSeries.avgValueInRange : 0)
                                       : !BrakeModes.measured(row.frontBrakeMode) ? jolModel.frontBrakeTotalTime
                                       : (row.chartComponent ? row.chartComponent.chartItem1.avgValueInRange : 0)
                            rightColData: !row.brakes ? (row.valueSeries ? row.valueSeries.maxValueInRange : 0)
                                        : !BrakeModes.measured(row.rearBrakeMode) ? jolModel.rearBrakeTotalTime
                                        : (row.chartComponent ? row.chartComponent.chartItem2.avgValueInRange : 0)
                            valueSuffix: !row.brakes ? ""
                                       : BrakeModes.measured(row.frontBrakeMode) ? BrakeModes.unit(row.frontBrakeMode) : " s"
                            rightValueSuffix: !row.brakes ? valueSuffix
                                            : BrakeModes.measured(row.rearBrakeMode) ? BrakeModes.unit(row.rearBrakeMode) : " s"
                        }

                        Loader {
                            id: chartLoader
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            source: "Charts/" + row.entry.chart + ".qml"
                            onLoaded: item.parentFlickable = flick
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: zoomIndicator.height

            ChartZoomIndicator {
                id: zoomIndicator
                objectName: "zoomIndicator"
                anchors.right: parent.right
                anchors.rightMargin: 15
                width: parent.width - 0.08 * UiSettings.screenWidth - 20
            }
        }
    }
}
