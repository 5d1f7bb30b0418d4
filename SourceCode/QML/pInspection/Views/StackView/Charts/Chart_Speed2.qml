SV_SpeedChart {
    sensorNumber: 2
    explicitSelection: true
}
