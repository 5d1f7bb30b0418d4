import QtQuick 2.15
import Qt.labs.qmlmodels 1.0
import JolTypes 1.0
import JolEnums 1.0

// A straight line y = a x + b across the x range of the chart it is declared in.
JolChartItem {
    id: line

    property double a: 1
    property double b: 0
    property alias bestFitModel: fitModel
    readonly property var modelRows: {
        var xMin = parent && parent.xMin !== undefined ? parent.xMin : 0
        var xMax = parent && parent.xMax !== undefined ? parent.xMax : 0
        return [{ "x": xMin, "y": xMin * a + b }, { "x": xMax, "y": xMax * a + b }]
    }

    chartType: JolChartItem.LineSeries
    chartColor: Palette.bestFitLine
    penWidth: 2
    displayMargin: false
    xColumn: DataFields.SuspensionTime
    yColumn: DataFields.Suspension1
    dataSize: 2
    selectedRangeStart: 0
    selectedRangeEnd: 2

    model: TableModel {
        id: fitModel

        function updateRowsFromValues(slope, intercept) {
            line.a = slope
            line.b = intercept
            rows = line.modelRows
        }

        TableModelColumn { display: "x" }
        TableModelColumn { display: "y" }
    }
}
