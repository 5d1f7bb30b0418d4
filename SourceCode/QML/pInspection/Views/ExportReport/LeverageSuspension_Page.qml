import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../StackView/Charts"

// The stacked time charts of the run on one report page: one titled row per channel the run
// carries, in the report's travel type and unit, without interactors. The charts repaint only
// when a report starts (render()), never on a selection.
Page_Base {
    id: page

    readonly property int travelType: jolExportReport.suspTravelType
    readonly property int travelUnit: jolExportReport.suspTravelUnit
    // The suspensions are named as the window names them for the run's kind, in the report's
    // travel type.
    readonly property bool bike: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
    readonly property bool suspensionTravel: travelType === SuspTravelType.Suspension
    // Every chart of the page, top to bottom, whether its row shows or not.
    readonly property var charts: [susp1, susp2, susp3, susp4, speed1, speed2, imu, brakes,
                                   pressure1, pressure2, extImu1, extImu2, steering, extAcc1, extAcc2, extAcc3]

    // The titled row that holds a chart.
    function rowOf(c) {
        return c.parent.parent
    }

    // The series of a chart that the page sizes to its x column.
    function seriesOf(c) {
        if (c === brakes)
            return [c.chartItem1, c.chartItem2]
        if (c === speed1 || c === speed2)
            return [c.chartItem, c.gpsChartItem]
        return [c.chartItem]
    }

    // Every series as long as its x column, every chart dirty, then each repainted with its
    // window and whole-run figures (the brakes with the chart's own defaults).
    function render() {
        for (var i = 0; i < charts.length; ++i) {
            var series = seriesOf(charts[i])
            for (var s = 0; s < series.length; ++s)
                series[s].dataSize = jolModel.getColumnLimit(series[s].xColumn)
        }
        for (i = 0; i < charts.length; ++i)
            charts[i].chart.dirty = true
        for (i = 0; i < charts.length; ++i) {
            if (charts[i] === brakes)
                charts[i].chart.updateChart()
            else
                charts[i].chart.updateChart(true, true)
        }
    }

    title: "Stack view"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.stackView_Visible
        function onStartRendering() { page.render() }
    }

    Page_TitledRow {
        visible: ChartsVisibMgr.susp1
        title: page.bike ? (page.suspensionTravel ? qsTr("Fork") : qsTr("Front wheel")) : qsTr("Front left")
        Chart_Suspension1 {
            id: susp1
            anchors.fill: parent
            suspTravelType: page.travelType
            suspTravelUnit: page.travelUnit
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.susp2
        title: page.bike ? (page.suspensionTravel ? qsTr("Shock") : qsTr("Rear wheel")) : qsTr("Front right")
        Chart_Suspension2 {
            id: susp2
            anchors.fill: parent
            suspTravelType: page.travelType
            suspTravelUnit: page.travelUnit
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.susp3
        title: CppUiLogic.runType === UiLogic._CAR ? qsTr("Rear left") : qsTr("Rear")
        Chart_Suspension3 {
            id: susp3
            anchors.fill: parent
            suspTravelType: page.travelType
            suspTravelUnit: page.travelUnit
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.susp4
        title: qsTr("Rear right")
        Chart_Suspension4 {
            id: susp4
            anchors.fill: parent
            suspTravelType: page.travelType
            suspTravelUnit: page.travelUnit
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        // As in the window: the GPS speed of a run without a wheel sensor too.
        visible: ChartsVisibMgr.speed1 || ChartsVisibMgr.internalGPS
        title: ChartsVisibMgr.speed2 ? "f speed" : "speed"
        Chart_Speed1 {
            id: speed1
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.speed2
        title: "r speed"
        Chart_Speed2 {
            id: speed2
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.internalImu
        title: "IMU"
        Chart_IMU {
            id: imu
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2
        title: "brakes"
        Chart_Brakes {
            id: brakes
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.pressure1
        title: "pressure" + (ChartsVisibMgr.pressure2 ? " 1" : "")
        Chart_Pressure1 {
            id: pressure1
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.pressure2
        title: "Pressure 2"
        Chart_Pressure2 {
            id: pressure2
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.extImu1
        title: "IMU 1"
        Chart_ExtImu1 {
            id: extImu1
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.extImu2
        title: "IMU 2"
        Chart_ExtImu2 {
            id: extImu2
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.steering1
        title: "steering"
        Chart_Steering {
            id: steering
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.extAcc100g1
        title: "acc 1"
        Chart_ExtAcc1 {
            id: extAcc1
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.extAcc100g2
        title: "acc 2"
        Chart_ExtAcc2 {
            id: extAcc2
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
    Page_TitledRow {
        visible: ChartsVisibMgr.extAcc100g3
        title: "acc 3"
        Chart_ExtAcc3 {
            id: extAcc3
            anchors.fill: parent
            enabled: false
            interactor.visible: false
        }
    }
}
