import QtQuick 2.15
import JolTypes 1.0

// The position chart in full size. The y steps move the three axes together while the
// acceleration axis stays above 1 g; an axis whose step would reach its own maximum stays.
ImuDialogBase {
    id: dialog

    readonly property Item c: chartComponent

    function yStep(sign) {
        if (sign > 0 && c.accAxis.axisMax - 1 <= 0)
            return
        stepAxisMin(c.accAxis, sign, JolSettings.custom_internalImu_enabled)
        stepAxisMin(c.gyroAxis, 12 * sign, false)
        stepAxisMin(c.extAxis, 12 * sign, JolSettings.custom_externalAcc1Axis_100g_enabled)
        repaint()
    }

    prefix: "p"

    zoomPanel.onXZoomPlus: {
        if (c.chart.xMax - 10 <= 0)
            return
        c.chart.xMax = c.chart.xMax - 10
        repaint()
    }
    zoomPanel.onXZoomMinus: {
        c.chart.xMax = c.chart.xMax + 10
        repaint()
    }
    zoomPanel.onXZoomReset: {
        c.chart.xMax = c.xMaxVal
        repaint()
    }
    zoomPanel.onYZoomPlus: yStep(1)
    zoomPanel.onYZoomMinus: yStep(-1)
    zoomPanel.onYZoomReset: {
        c.accAxis.axisMin = c.accMin
        c.gyroAxis.axisMin = c.gyroMin
        c.extAxis.axisMin = c.extMin
        repaint()
    }
}
