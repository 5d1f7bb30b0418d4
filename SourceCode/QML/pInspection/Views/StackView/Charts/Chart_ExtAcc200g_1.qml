SV_ExtAccChart {
    accNumber: 1
    range: 200
}
