SV_SuspensionChart {
    suspNumber: 4
    explicitSelection: true
}
