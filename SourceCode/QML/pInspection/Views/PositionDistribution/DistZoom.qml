import QtQuick 2.15

// The zoom steps of a chart dialog: offsets added to the chart's computed x and y limits.
// A plus step that would bring the limit (`xLimit`, `yLimit`, read from the chart) to 0 or
// below does nothing; a reset returns to the computed limit.
QtObject {
    property real xStep: 1
    property real yStep: 1
    property real xLimit: 0
    property real yLimit: 0
    property real xOffset: 0
    property real yOffset: 0

    function xPlus() {
        if (xLimit - xStep > 0)
            xOffset -= xStep
    }
    function xMinus() { xOffset += xStep }
    function xReset() { xOffset = 0 }
    function yPlus() {
        if (yLimit - yStep > 0)
            yOffset -= yStep
    }
    function yMinus() { yOffset += yStep }
    function yReset() { yOffset = 0 }
}
