import QtQuick 2.15
import "../../ImuDistribution"

// The rotation-rate chart of both runs enlarged, with its panel and chart type, zoomed by the
// single-run window's steps.
Dialog_GyroscopeDist {
    controls: Component { Controls_CompImuDistribution { families: ["Gyro"]; showChartType: true } }
    chartComponent: Component { Chart_CompGyroscopeDist {} }
}
