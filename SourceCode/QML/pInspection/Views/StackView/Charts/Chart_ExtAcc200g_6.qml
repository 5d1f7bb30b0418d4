SV_ExtAccChart {
    accNumber: 6
    range: 200
}
