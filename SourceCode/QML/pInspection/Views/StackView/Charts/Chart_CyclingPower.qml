import JolTypes 1.0
import JolEnums 1.0

SV_Chart {
    xColumn: DataFields.CyclingPowerTime
    yColumn: DataFields.CyclingPower
    seriesColor: Palette.cyclingPower
    axisMax: chartItem.maxValue
    axisUnit: "watts"
}
