SV_ExtImuChart {
    imuNumber: 2
}
