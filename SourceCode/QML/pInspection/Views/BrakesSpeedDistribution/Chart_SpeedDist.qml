import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuDistribution/Base"

// Speed histograms of the two wheel sensors and of the GPS over the whole run, on 0..80 km/h,
// or further where a bar with data lies beyond (a car over 80 km/h). The value axis reaches
// the highest bar shown (100 % at 0 km/h for a wheel that never turned), whatever the
// selection. A comparison tab draws two runs, run 2 from the second model.
DistChart {
    id: speedChart

    // Sensor 1, sensor 2, GPS, for run 1 and for run 2.
    property var colors: [Palette.speedSensor1, Palette.speedSensor2, Palette.gpsSpeed]
    property var secondColors: []
    // Each run's flags in the order of the colours; an empty name leaves that series out.
    property var runFlags: [["sDistSensor1Checked", "sDistSensor2Checked", "sDistGpsChecked"]]

    xLabel: qsTr("Speed") + " (Km/h)"
    xDecimals: 0
    axisDecimals: 0
    defaultXMin: 0
    defaultXMax: 80
    xReachesValues: true
    ticksCount: UiLogic.speedDistMoreGrids ? 9 : 5
    chartType: UiLogic.speedDistChartType
    viewModel: JolSM.brakesSpeedDistView
    configureNames: []
    hintText: qsTr("The speed distribution shows for how long a certain speed is sustained by the rider.")
    seriesTable: {
        var columns = [[DataFields.SpeedDistribution_Sensor_xAxis, DataFields.SpeedDistribution1_Sensor],
                       [DataFields.SpeedDistribution_Sensor_xAxis, DataFields.SpeedDistribution2_Sensor],
                       [DataFields.SpeedDistribution_Gps_xAxis, DataFields.SpeedDistribution_Gps]]
        var rows = []
        for (var run = 0; run < runFlags.length; ++run) {
            for (var k = 0; k < runFlags[run].length; ++k) {
                if (runFlags[run][k] !== "")
                    rows.push({ x: columns[k][0], y: columns[k][1], color: (run ? secondColors : colors)[k],
                                flag: runFlags[run][k], run: run + 1 })
            }
        }
        return rows
    }
}
