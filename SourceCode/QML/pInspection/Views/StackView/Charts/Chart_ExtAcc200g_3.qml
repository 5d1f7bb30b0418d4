SV_ExtAccChart {
    accNumber: 3
    range: 200
}
