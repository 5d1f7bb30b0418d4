import QtQuick 2.15
import Qt.labs.qmlmodels 1.0
import JolTypes 1.0
import JolEnums 1.0

// A line through the chart's origin, horizontal or vertical.
JolChartItem {
    id: origin

    property bool horizontalOrigin: true

    chartType: JolChartItem.LineSeries
    chartColor: Palette.redOrigin
    displayMargin: false
    // The model's first and second columns.
    xColumn: DataFields.SuspensionTime
    yColumn: DataFields.Suspension1
    dataSize: 2
    selectedRangeStart: 0
    selectedRangeEnd: 2

    model: TableModel {
        id: originModel
        TableModelColumn { display: "x" }
        TableModelColumn { display: "y" }
    }

    // The direction is read once.
    Component.onCompleted: {
        originModel.rows = horizontalOrigin
                ? [{ "x": -100000, "y": 0 }, { "x": 100000, "y": 0 }]
                : [{ "x": 0, "y": -100000 }, { "x": 0, "y": 100000 }]
    }
}
