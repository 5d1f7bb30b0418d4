import JolTypes 1.0
import JolEnums 1.0

SV_Chart {
    xColumn: DataFields.HeartRateTime
    yColumn: DataFields.HeartRate
    seriesColor: Palette.heartRate
    axisMax: chartItem.maxValue
    axisUnit: "bpm"
}
