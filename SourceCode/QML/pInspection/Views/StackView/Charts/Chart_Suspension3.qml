SV_SuspensionChart {
    suspNumber: 3
}
