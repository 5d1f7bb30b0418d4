import QtQuick 2.15
import JolTypes 1.0

// The compression and rebound figures of one suspension, velocity or acceleration (chartType
// "velocity" or "acceleration"), read from the run model: the averages on the left, the
// maxima on the right. The compression cells toggle the series' positive average line and
// maximum point, the rebound cells its negative average line and minimum point.
Column {
    id: item

    property string chartType: "velocity"
    property int suspNumber: 1
    property QtObject model: Jol.run.mainData.model
    property QtObject assignedChartItem: null
    property real cellRatio: 0.18
    readonly property string infix: chartType === "velocity" ? "" : "Acc"
    property alias compressionRow: compressionRow
    property alias reboundRow: reboundRow

    // Hidden (its view off screen, or its suspension not fitted) it reads and shows no figure:
    // its texts would be laid out again at every selection. It reads them as it shows.
    function figure(kind) {
        if (!item.visible)
            return ""
        var v = model ? model["susp" + suspNumber + kind] : undefined
        // A suspension without compression (or rebound) in the range has no average: "-".
        return typeof v === "number" ? UiSettings.fixed(v, 1) : ""
    }

    width: parent ? parent.width : implicitWidth
    spacing: 2

    LabelWithValues {
        id: compressionRow
        text: qsTr("Compression")
        cellRatio: item.cellRatio
        leftText: item.figure("Compression" + item.infix + "Avg")
        rightText: item.figure("Compression" + item.infix + "Max")
        assignedChartItem: item.assignedChartItem
        leftMarker: "showPosAvgLineChart"
        rightMarker: "showMaxPointChart"
    }
    LabelWithValues {
        id: reboundRow
        text: qsTr("Rebound")
        cellRatio: item.cellRatio
        leftText: item.figure("Rebound" + item.infix + "Avg")
        rightText: item.figure("Rebound" + item.infix + "Max")
        assignedChartItem: item.assignedChartItem
        leftMarker: "showNegAvgLineChart"
        rightMarker: "showMinPointChart"
    }
}
