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

    // A run not open has no figures: its empty series would read 0.0.
    readonly property bool runOpen: run === 1 ? Jol.run.mainData.isOpen : Jol.run.comparData.isOpen

    objectName: "legend" + run + "_" + channel
    assignedChartItem: series
    leftText: series ? (runOpen ? UiSettings.fixed(series.avgValueInRange, 1) : "-") : ""
    rightText: series ? (runOpen ? UiSettings.fixed(series.maxValueInRange, 1) : "-") : ""
    checkedColor: series ? series.chartColor : Palette.none
    flagName: series ? series.entry.flags[run - 1] : ""
}
