SV_ExtImuChart {
    imuNumber: 1
}
