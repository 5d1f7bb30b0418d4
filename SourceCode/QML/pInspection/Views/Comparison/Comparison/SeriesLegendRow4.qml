import QtQuick 2.15
import JolTypes 1.0
import "../../Suspension/Controls"

// A four-figure legend row for one IMU axis of the channel chart: the series' window minimum
// and maximum around the run's negative and positive averages of that axis.
CheckButtonCircleWith4Values {
    property Item channelChart: null
    property int run: 1
    // "Acc" or "Gyro", and "X", "Y" or "Z".
    property string kind
    property string axisName
    readonly property QtObject runModel: run === 1 ? jolModel : jolModel2
    readonly property QtObject series: channelChart && channelChart.run1Series.length > 0
                                       ? channelChart.seriesOf(run, "int" + kind + axisName) : null

    // A run not open has no figures: its empty series and model would read 0.0.
    readonly property bool runOpen: run === 1 ? Jol.run.mainData.isOpen : Jol.run.comparData.isOpen

    function figure(name) {
        if (!runOpen)
            return "-"
        var v = runModel["internal" + kind + name + axisName]
        return typeof v === "number" ? UiSettings.fixed(v, 1) : ""
    }

    objectName: "legend" + run + "_int" + kind + axisName
    text: axisName
    assignedChartItem: series
    minText: series ? (runOpen ? UiSettings.fixed(series.minValueInRange, 1) : "-") : ""
    maxText: series ? (runOpen ? UiSettings.fixed(series.maxValueInRange, 1) : "-") : ""
    checkedColor: series ? series.chartColor : Palette.none
    flagName: series ? series.entry.flags[run - 1] : ""
    negAvgText: figure("NegativeAvg")
    posAvgText: figure("PositiveAvg")
}
