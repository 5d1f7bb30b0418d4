import QtQuick 2.15
import JolTypes 1.0

// A legend row with four figures: the window minimum, the negative and the positive average
// and the window maximum, each cell 15 % of the row, none clickable. Minimum and maximum come
// from the assigned series by default; the averages are given by the group.
Item {
    id: row

    property alias text: button.text
    property alias checkedColor: button.checkedColor
    property alias flagName: button.flagName
    property QtObject assignedChartItem: null
    property string minText: assignedChartItem ? UiSettings.fixed(assignedChartItem.minValueInRange, 1) : ""
    property string negAvgText: ""
    property string posAvgText: ""
    property string maxText: assignedChartItem ? UiSettings.fixed(assignedChartItem.maxValueInRange, 1) : ""
    readonly property real cellRatio: 0.15
    readonly property bool checked: button.checked
    readonly property var cellTexts: [minText, negAvgText, posAvgText, maxText]
    property alias button: button
    property alias cells: cellRepeater

    width: parent ? parent.width : implicitWidth
    implicitHeight: button.implicitHeight
    height: implicitHeight

    LegendCheckButton {
        id: button
        width: row.width - 4 * row.cellRatio * row.width - UiSettings.spacing / 2
        height: parent.height
    }

    Repeater {
        id: cellRepeater
        model: 4
        ValueCell {
            x: row.width - (4 - index) * row.cellRatio * row.width
            width: row.cellRatio * row.width
            height: row.height
            // Its own figure only: read through `cellTexts`, every cell would take its text
            // again whenever any of the four changed.
            text: index === 0 ? row.minText : index === 1 ? row.negAvgText : index === 2 ? row.posAvgText : row.maxText
        }
    }
}
