import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// Total acceleration of an external IMU (1 or 2) on its own time base.
SV_Chart {
    property int imuNumber: 1

    xColumn: DataFields["ExternalAccTime" + imuNumber]
    yColumn: DataFields["ExternalAccTotal" + imuNumber]
    seriesColor: Palette["external" + imuNumber + "AccTotal"]
    explicitSelection: true
    axisMax: chartItem.maxValue > 0 ? chartItem.maxValue : 10
    axisUnit: "g"
}
