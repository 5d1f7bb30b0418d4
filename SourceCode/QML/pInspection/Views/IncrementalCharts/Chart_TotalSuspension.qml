import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../StrokeLength/Common"

// Cumulative travel of the fork and the shock against time.
TimeChart {
    id: root

    // The travel unit of the sums: the window's, or a report page's.
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    readonly property real computedAxisMax: ceilOfShown(2, [[fork, UiLogic.incForkChecked],
                                                            [shock, UiLogic.incShockChecked]])
    property alias yAxis: axis

    function zoomY(sign) {
        zoomAxisMax(axis, sign, 1000, function () { return root.computedAxisMax })
    }

    objectName: "totalSuspensionChart"
    syncFlagName: "incSuspSyncSelec"
    series: [fork, shock]
    infoText: qsTr("The incremental charts for suspension represent a cumulative sum of the overall motion of the suspension. For example,")
              + "<br>" + qsTr("a set of divergent lines shows a not well balanced bike.")

    JolAxis {
        id: axis
        label: qsTr("Total suspension/wheels usage") + " "
               + (root.suspTravelUnit === SuspTravelUnit.Percent ? "(%)" : "(mm)")
        axisPosition: JolAxis.AxisLeft
        axisMin: 0
        axisMax: root.computedAxisMax
        decimalNumbers: 1
    }

    FlagSeries {
        id: fork
        objectName: "series1"
        model: root.sumsModel
        axis: axis
        chartType: JolChartItem.LineSeries
        chartColor: root.colour("susp1")
        xColumn: DataFields.SuspensionTime
        yColumn: DataFields.IncrementalSuspension1
        shown: UiLogic.incForkChecked
    }
    FlagSeries {
        id: shock
        objectName: "series2"
        model: root.sumsModel
        axis: axis
        chartType: JolChartItem.LineSeries
        chartColor: root.colour("susp2")
        xColumn: DataFields.SuspensionTime
        yColumn: DataFields.IncrementalSuspension2
        shown: UiLogic.incShockChecked
    }
}
