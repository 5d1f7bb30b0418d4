SV_PressureChart {
    pressureNumber: 1
}
