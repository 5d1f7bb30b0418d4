SV_ExtAccChart {
    accNumber: 5
    range: 100
}
