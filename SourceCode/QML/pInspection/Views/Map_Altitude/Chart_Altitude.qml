import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../Interactors"

// Altitude and steepness of the main run over the shown time window.
Item {
    id: root

    property alias chart: chart
    property alias altitudeItem: altitudeItem
    property alias steepnessItem: steepnessItem
    property alias interactor: interactor

    function number(value, fallback) {
        return typeof value === "number" && isFinite(value) ? value : fallback
    }
    readonly property real timeFrom: number(jolModel.timeFrom, 0)
    readonly property real timeSpan: number(jolModel.timeTo, 0) - timeFrom

    function repaint() {
        chart.dirty = true
        chart.updateChart()
    }

    JolChart {
        id: chart
        objectName: "altitudeChart"
        anchors.fill: parent
        xMin: root.timeFrom + SelecMgr.selectionFromAxis * root.timeSpan
        xMax: root.timeFrom + SelecMgr.selectionToAxis * root.timeSpan
        xEdgeLeft: xMin
        xEdgeRight: xMax
        showXLabel: false
        decimalNumbers: 1

        JolAxis {
            id: altitudeAxis
            label: "Altitude" + " (m)"
            axisPosition: JolAxis.AxisLeft
            axisMin: root.number(jolModel.gpsAltMin, 0)
            axisMax: root.number(jolModel.gpsAltMax, 0)
            decimalNumbers: 0
            axisUnit: "m"
        }

        JolAxis {
            id: steepnessAxis
            label: "Steepness" + " (%)"
            axisPosition: JolAxis.AxisRight
            axisMin: root.number(jolModel.steepnessMin, 0)
            axisMax: root.number(jolModel.steepnessMax, 0)
            decimalNumbers: 0
            axisUnit: "%"
        }

        JolChartItem {
            id: altitudeItem
            objectName: "altitudeSeries"
            model: jolModel
            xColumn: DataFields.GpsTime
            yColumn: DataFields.Altitude
            chartType: JolChartItem.LineSeries
            chartColor: Palette.altitude
            penWidth: 2
            axis: altitudeAxis
        }

        JolChartItem {
            id: steepnessItem
            objectName: "steepnessSeries"
            model: jolModel
            xColumn: DataFields.GpsTime
            yColumn: DataFields.Steepness
            chartType: JolChartItem.LineSeries
            chartColor: Palette.steepness
            axis: steepnessAxis
        }
    }

    // Selects along the time axis over the plot, following it when the axes' labels move it.
    JolInteractor {
        id: interactor
        x: chart.x + chart.plotArea.x
        y: chart.y + chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        chart: chart
        interactionType: JolInteractor.Type.XAxisOnly
        chartItems: [altitudeItem, steepnessItem]
        hasFigures: Jol.run.mainData.isOpen
    }

    Connections {
        target: jolModel
        enabled: root.enabled
        function onLayoutChanged() { root.repaint() }
    }
    Connections {
        target: JolSM
        enabled: root.enabled
        function onApplySelection() { root.repaint() }
    }
    Connections {
        target: Palette
        enabled: root.enabled
        function onCustomUpdate() { root.repaint() }
    }
    Connections {
        target: SelecMgr
        enabled: root.enabled
        function onNotifyIndexChanged() { chart.updateChart() }
    }
}
