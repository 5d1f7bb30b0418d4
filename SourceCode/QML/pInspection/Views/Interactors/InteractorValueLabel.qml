import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// The value of one series under the index bar: a label beside the bar at the value's height,
// kept inside the plot, and a dot on the bar that follows the value even past the plot's
// edges. A comparison label sits one label width further out, joined to its dot by a line.
// Reading the value costs one row lookup; nothing here lays the chart out again.
Item {
    id: valueLabel

    property QtObject series: null
    property QtObject chart: null
    property bool comparison: false
    // Index bar: left edge and width in pixels; the plot's width and height.
    property real barX: 0
    property real barWidth: 2
    property real plotWidth: 0
    property real plotHeight: 0
    property color indicatorColor: Palette.interIndicator
    // The label's top when the interactor stacks it clear of its neighbours; else at its value.
    property real placedY: NaN
    // A run not open has no figures: its empty series would read 0.00.
    property bool hasFigures: true

    // Moves at every repaint of the chart (the interactor counts them): a run opened, a zero
    // applied or removed, a unit or travel type switched or a comparison loaded changes the
    // series under an unmoved bar.
    property int paintRevision: 0
    // The shown range as ratios of the whole run, [from, to].
    property var shownRange: [SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis]

    // A label no one sees (its series hidden, or its view's page) reads nothing: every window
    // change would otherwise look up a row for each series of every view. It reads the value
    // anew as it is shown and after every repaint of its chart.
    readonly property real value: visible && paintRevision >= 0
                                  ? valueAt(SelecMgr.currentIndexPosition, shownRange[0], shownRange[1])
                                  : 0
    readonly property real rawY: heightFor(value, series && series.axis ? series.axis.axisMin : 0,
                                           series && series.axis ? series.axis.axisMax : 0, plotHeight)
    readonly property real slotWidth: comparison ? 2 * box.width : box.width
    readonly property bool onLeft: barX + barWidth + slotWidth > plotWidth
    property alias text: caption.text
    property alias box: box
    property alias dot: dot

    // The series' value at the index bar. Scattered series are searched by time over the
    // whole run; uniform ones are read at the bar's share of their drawn rows.
    function valueAt(position, fromAxis, toAxis) {
        if (!series)
            return 0
        if (series.distribution === JolChartItem.Scattered && chart)
            return series.getValueAt(chart.getIndexForXRatio(fromAxis + position * (toAxis - fromAxis), series))
        return series.getValueForIndex(position)
    }

    // Height of a value in the plot, from its top. A value that is not a number, or an axis
    // without span, sits at the bottom, so no position is ever not a number.
    function heightFor(v, axisMin, axisMax, h) {
        var span = axisMax - axisMin
        var ratio = (span !== 0 && isFinite(span) && isFinite(v)) ? (v - axisMin) / span : 0
        return (1 - ratio) * h
    }

    visible: series !== null && series.visible

    width: plotWidth
    height: plotHeight

    Rectangle {
        id: box
        objectName: "valueBox"
        width: caption.implicitWidth + 20
        height: caption.implicitHeight + 4
        radius: UiSettings.radiusL
        color: valueLabel.series ? valueLabel.series.chartColor : "transparent"
        border.width: 1
        border.color: Palette.background
        opacity: 0.7
        x: valueLabel.onLeft ? valueLabel.barX - valueLabel.slotWidth
                             : valueLabel.barX + valueLabel.barWidth + valueLabel.slotWidth - width
        y: isFinite(valueLabel.placedY) ? valueLabel.placedY
                                        : Math.max(0, Math.min(valueLabel.rawY, valueLabel.plotHeight - height))
    }

    C_Text {
        id: caption
        anchors.centerIn: box
        text: !valueLabel.hasFigures ? "-"
              : UiSettings.fixed(valueLabel.value, 2) + " "
                + (valueLabel.series && valueLabel.series.axis ? valueLabel.series.axis.axisUnit : "")
        color: valueLabel.series ? valueLabel.series.valueColor : Palette.foreground
        font.pixelSize: 13 * UiSettings.fontSizeRatio
    }

    // A comparison label's link from its dot on the bar to the label.
    Rectangle {
        objectName: "valueLink"
        visible: valueLabel.comparison
        width: box.width + 5
        height: 1
        color: valueLabel.indicatorColor
        x: valueLabel.onLeft ? valueLabel.barX - width : valueLabel.barX + valueLabel.barWidth
        y: Math.round(valueLabel.rawY)
    }

    Rectangle {
        id: dot
        objectName: "valueDot"
        width: 5
        height: 5
        radius: 2.5
        color: valueLabel.indicatorColor
        x: (valueLabel.onLeft ? valueLabel.barX : valueLabel.barX + valueLabel.barWidth) - width / 2
        y: valueLabel.rawY - 2
    }
}
