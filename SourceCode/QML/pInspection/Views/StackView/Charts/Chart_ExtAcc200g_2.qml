SV_ExtAccChart {
    accNumber: 2
    range: 200
}
