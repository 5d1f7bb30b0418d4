import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

// Caption of a fitted line at the right edge of the plot. Reads plotArea and axis of the
// enclosing chart document and jolMainRun of the inspection page.
C_Text {
    id: label

    required property int xCoord
    required property bool labelInTopSide
    property bool chartVisible: false

    function positionInPlot(axisMin, axisMax, plotHeight) {
        var y = (axisMax - xCoord) * plotHeight / (axisMax - axisMin)
        if (labelInTopSide)
            y -= height
        return Math.max(0, Math.min(y, plotHeight - height))
    }

    fontSize: 12
    font.letterSpacing: 1
    style: Text.Outline
    styleColor: Palette.background
    horizontalAlignment: Text.AlignHCenter
    visible: jolMainRun.isOpen && chartVisible
    x: plotArea.x + plotArea.width - width
    y: plotArea.y + positionInPlot(axis.axisMin, axis.axisMax, plotArea.height)
}
