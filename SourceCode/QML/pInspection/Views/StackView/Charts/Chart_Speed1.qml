SV_SpeedChart {
    sensorNumber: 1
}
