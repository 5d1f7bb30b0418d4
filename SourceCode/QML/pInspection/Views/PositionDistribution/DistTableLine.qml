import QtQuick 2.15
import Qt.labs.qmlmodels 1.0
import JolTypes 1.0
import JolEnums 1.0

// A straight line series on its own small table with the columns "x" and "y": the origin
// lines, the cutoff lines and the fitted lines of the distribution charts. `rows` is a list of
// { x, y }; the series draws rows `selectedRangeStart` to `selectedRangeEnd` of it.
JolChartItem {
    id: line

    property var rows: []
    property alias table: table

    // Replaces the rows and tells the series.
    function setRows(newRows) {
        rows = newRows
        table.rows = newRows
    }

    chartType: JolChartItem.LineSeries
    displayMargin: false
    // The table's first and second columns.
    xColumn: DataFields.SuspensionTime
    yColumn: DataFields.Suspension1
    dataSize: 2
    selectedRangeStart: 0
    selectedRangeEnd: 2

    model: TableModel {
        id: table
        TableModelColumn { display: "x" }
        TableModelColumn { display: "y" }
    }
}
