import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// A label and two value cells under a check-button row; each cell toggles its marker of the
// assigned series (leftMarker, rightMarker) when clicked.
Item {
    id: row

    property alias text: label.text
    property string leftText
    property string rightText
    property QtObject assignedChartItem: null
    property string leftMarker: ""
    property string rightMarker: ""
    property real cellRatio: 0.18
    property alias leftCell: leftCell
    property alias rightCell: rightCell

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(label.implicitHeight, leftCell.implicitHeight)
    height: implicitHeight

    C_Text {
        id: label
        x: 3 * UiSettings.spacing
        width: Math.max(0, leftCell.x - x - UiSettings.spacing / 2)
        anchors.verticalCenter: parent.verticalCenter
        fontSize: 13
        elide: Text.ElideRight
    }

    ValueCell {
        id: leftCell
        objectName: "leftCell"
        x: row.width - 2 * row.cellRatio * row.width
        width: row.cellRatio * row.width
        height: parent.height
        text: row.leftText
        chartItem: row.assignedChartItem
        markerFlag: row.leftMarker
    }
    ValueCell {
        id: rightCell
        objectName: "rightCell"
        x: row.width - row.cellRatio * row.width
        width: row.cellRatio * row.width
        height: parent.height
        text: row.rightText
        chartItem: row.assignedChartItem
        markerFlag: row.rightMarker
    }
}
