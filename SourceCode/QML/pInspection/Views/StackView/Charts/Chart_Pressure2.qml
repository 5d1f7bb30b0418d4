SV_PressureChart {
    pressureNumber: 2
}
