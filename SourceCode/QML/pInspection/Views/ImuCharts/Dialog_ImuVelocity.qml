import QtQuick 2.15
import JolTypes 1.0

// The velocity chart in full size: x steps of a tenth of the range on both sides, y steps of
// 1 g on the acceleration axis.
ImuDialogBase {
    id: dialog

    readonly property Item c: chartComponent

    function yStep(sign) {
        if (sign > 0 && c.accAxis.axisMax - 1 <= 0)
            return
        stepAxisMin(c.accAxis, sign, JolSettings.custom_internalImu_enabled)
        repaint()
    }

    prefix: "v"

    zoomPanel.onXZoomPlus: {
        if (c.chart.xMax - 0.1 * c.xMaxVal <= 0)
            return
        c.chart.xMax = c.chart.xMax - 0.1 * c.xMaxVal
        c.chart.xMin = c.chart.xMin - 0.1 * c.xMinVal
        repaint()
    }
    zoomPanel.onXZoomMinus: {
        c.chart.xMax = c.chart.xMax + 0.1 * c.xMaxVal
        c.chart.xMin = c.chart.xMin + 0.1 * c.xMinVal
        repaint()
    }
    zoomPanel.onXZoomReset: {
        c.chart.xMin = c.xMinVal
        c.chart.xMax = c.xMaxVal
        repaint()
    }
    zoomPanel.onYZoomPlus: yStep(1)
    zoomPanel.onYZoomMinus: yStep(-1)
    zoomPanel.onYZoomReset: {
        c.accAxis.axisMin = c.accMin
        repaint()
    }
}
