import JolTypes 1.0
import JolEnums 1.0

SV_Chart {
    xColumn: DataFields.InternalAccTime
    yColumn: DataFields.InternalAccTotal
    seriesColor: Palette.internalAccTotal
    axisMax: chartItem.maxValue > 0 ? chartItem.maxValue : 10
    axisUnit: "g"
}
