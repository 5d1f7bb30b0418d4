import QtQuick 2.15
import "../../ImuDistribution/Base"

// The brake chart of both runs enlarged, with its panel and chart type; it has no zoom.
DistWindow {
    controls: Component { Controls_CompSpeedDistribution { showSpeed: false; showChartType: true } }
    chartComponent: Component { Chart_CompBrakesDist {} }
    zoomPanel.visible: false
}
