import QtQuick 2.15
import "../../ImuDistribution/Base"

// The speed chart of both runs enlarged, with its panel and chart type; it has no zoom.
DistWindow {
    controls: Component { Controls_CompSpeedDistribution { showBrakes: false; showChartType: true } }
    chartComponent: Component { Chart_CompSpeedDist {} }
    zoomPanel.visible: false
}
