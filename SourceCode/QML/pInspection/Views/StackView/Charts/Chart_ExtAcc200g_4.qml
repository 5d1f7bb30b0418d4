SV_ExtAccChart {
    accNumber: 4
    range: 200
}
