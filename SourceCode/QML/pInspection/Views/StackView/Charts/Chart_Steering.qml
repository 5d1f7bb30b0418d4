import JolTypes 1.0
import JolEnums 1.0

SV_Chart {
    xColumn: DataFields.SteeringTime
    yColumn: DataFields.Steering
    seriesColor: Palette.steeringPos1
    explicitSelection: true
    axisMin: -100
    axisMax: 100
    axisUnit: "deg"
}
