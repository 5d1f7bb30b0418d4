import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// A wheel-speed sensor with the GPS speed dashed over it, on an axis that ends at the next
// multiple of 50 km/h above both window maxima (at least 50).
SV_Chart {
    id: root

    property int sensorNumber: 1
    readonly property JolChartItem gpsChartItem: root.secondItem

    function speedAxisMax(a, b) {
        var m = 50
        if (a > m)
            m = a
        if (b > m)
            m = b
        return m % 50 === 0 ? m : 50 * Math.floor(m / 50 + 1)
    }

    twoSeries: true
    yColumn: DataFields["SensorSpeed" + sensorNumber]
    // A run without this wheel sensor (a car, a quad) draws and labels only the GPS speed.
    chartItem.visible: ChartsVisibMgr["speed" + sensorNumber] === true
    seriesColor: Palette["speedSensor" + sensorNumber]
    axisMax: speedAxisMax(root.chartItem.maxValueInRange, root.secondItem.maxValueInRange)
    axisUnit: "km/h"
    // Over the suspension time, like the sensor: the GPS time base is decimated.
    secondItem.yColumn: DataFields.GpsSpeed
    secondItem.chartColor: Palette.gpsSpeed
    secondItem.penStyle: Qt.CustomDashLine
}
