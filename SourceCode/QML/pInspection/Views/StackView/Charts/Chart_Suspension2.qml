SV_SuspensionChart {
    suspNumber: 2
}
