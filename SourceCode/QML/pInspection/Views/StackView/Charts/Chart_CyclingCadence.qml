import JolTypes 1.0
import JolEnums 1.0

SV_Chart {
    xColumn: DataFields.CyclingCadenceTime
    yColumn: DataFields.CyclingCadence
    seriesColor: Palette.cyclingCadence
    axisMax: chartItem.maxValue
    axisUnit: "rpm"
}
