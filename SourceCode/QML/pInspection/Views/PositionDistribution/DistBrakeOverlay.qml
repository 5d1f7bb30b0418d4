import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The samples of a scatter taken while a brake was on: the scatter's own columns, masked by
// the brake channel (`brake` 1 front, 2 rear) over the brake time.
JolChartItem {
    property int brake: 1

    chartType: JolChartItem.ScatteredPoints
    isMasked: true
    maskXColumn: DataFields.BrakeTime
    maskYColumn: brake === 1 ? DataFields.Brake1 : DataFields.Brake2
    chartColor: brake === 1 ? Palette.brake1_t : Palette.brake2_t
}
