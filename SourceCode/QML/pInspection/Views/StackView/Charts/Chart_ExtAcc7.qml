SV_ExtAccChart {
    accNumber: 7
    range: 100
}
