import QtQuick 2.15
import JolTypes 1.0

// A legend row: a round check button (label, colour, UiLogic flag) and two value cells, by
// default the assigned series' window average and maximum with one decimal. Clicking a cell
// toggles the series' average line or maximum point; without a series the cells take no click.
Item {
    id: row

    property alias text: button.text
    property alias checkedColor: button.checkedColor
    property alias flagName: button.flagName
    property QtObject assignedChartItem: null
    property string leftText: assignedChartItem ? UiSettings.fixed(assignedChartItem.avgValueInRange, 1) : ""
    property string rightText: assignedChartItem ? UiSettings.fixed(assignedChartItem.maxValueInRange, 1) : ""
    property string leftMarker: "showAvgLineChart"
    property string rightMarker: "showMaxPointChart"
    // Whether a click on a cell toggles a marker.
    property bool valuesClickable: true
    property real cellRatio: 0.18
    readonly property bool checked: button.checked
    property alias button: button
    property alias leftCell: leftCell
    property alias rightCell: rightCell

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(button.implicitHeight, leftCell.implicitHeight)
    height: implicitHeight

    LegendCheckButton {
        id: button
        width: leftCell.x - UiSettings.spacing / 2
        height: parent.height
    }

    ValueCell {
        id: leftCell
        objectName: "leftCell"
        x: row.width - 2 * row.cellRatio * row.width
        // Alone, it takes the place of both.
        width: (row.rightText === "" ? 2 : 1) * row.cellRatio * row.width
        height: parent.height
        text: row.leftText
        chartItem: row.valuesClickable ? row.assignedChartItem : null
        markerFlag: row.leftMarker
    }
    ValueCell {
        id: rightCell
        objectName: "rightCell"
        x: row.width - row.cellRatio * row.width
        width: row.cellRatio * row.width
        height: parent.height
        text: row.rightText
        chartItem: row.valuesClickable ? row.assignedChartItem : null
        markerFlag: row.rightMarker
    }
}
