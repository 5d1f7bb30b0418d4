import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuDistribution/Base"

// Speed histograms of the two wheel sensors and of the GPS over the whole run, on 0..80 km/h.
// The axis follows the series' maxima over the selection's rows, leaving out a maximum of 100
// or more.
DistChart {
    id: speedChart

    // Sensor 1, sensor 2, GPS.
    property var colors: [Palette.speedSensor1, Palette.speedSensor2, Palette.gpsSpeed]

    xLabel: qsTr("Speed") + " (Km/h)"
    xDecimals: 0
    axisDecimals: 0
    defaultXMin: 0
    defaultXMax: 80
    ticksCount: UiLogic.speedDistMoreGrids ? 9 : 5
    chartType: UiLogic.speedDistChartType
    useRangeAggregate: true
    maxValueCap: 100
    viewModel: JolSM.brakesSpeedDistView
    configureNames: []
    hintText: qsTr("The speed distribution shows for how long a certain speed is sustained by the rider.")
    seriesTable: [
        { x: DataFields.SpeedDistribution_Sensor_xAxis, y: DataFields.SpeedDistribution1_Sensor, color: colors[0],
          flag: "sDistSensor1Checked" },
        { x: DataFields.SpeedDistribution_Sensor_xAxis, y: DataFields.SpeedDistribution2_Sensor, color: colors[1],
          flag: "sDistSensor2Checked" },
        { x: DataFields.SpeedDistribution_Gps_xAxis, y: DataFields.SpeedDistribution_Gps, color: colors[2],
          flag: "sDistGpsChecked" }
    ]
}
