import QtQuick 2.15
import "../../ImuDistribution"

// The acceleration chart of both runs enlarged, with its panel and chart type, zoomed by the
// single-run window's steps.
Dialog_AccelerometerDist {
    controls: Component { Controls_CompImuDistribution { families: ["Acc"]; showChartType: true } }
    chartComponent: Component { Chart_CompAccelerometerDist {} }
}
