import QtQuick 2.15
import JolTypes 1.0
import "../../Suspension/Controls"

// A legend row for one series of the channel chart: its flag, its colour, its window figures.
CheckButtonCircleWithValues {
    property Item channelChart: null
    property int run: 1
    property string channel
    readonly property QtObject series: channelChart && channelChart.run1Series.length > 0
                                       ? channelChart.seriesOf(run, channel) : null

    objectName: "legend" + run + "_" + channel
    assignedChartItem: series
    checkedColor: series ? series.chartColor : Palette.none
    flagName: series ? series.entry.flags[run - 1] : ""
}
