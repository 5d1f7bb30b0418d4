SV_ExtAccChart {
    accNumber: 8
    range: 200
}
