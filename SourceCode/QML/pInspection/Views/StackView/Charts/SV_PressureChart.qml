import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// A pressure sensor (1 or 2) between its positive whole-run extremes.
SV_Chart {
    property int pressureNumber: 1

    xColumn: DataFields["PressureTime" + pressureNumber]
    yColumn: DataFields["Pressure" + pressureNumber]
    seriesColor: Palette["pressure" + pressureNumber]
    explicitSelection: true
    axisMin: chartItem.minValue > 0 ? chartItem.minValue : 0
    axisMax: chartItem.maxValue > 0 ? chartItem.maxValue : 10
    axisUnit: "bar"
}
