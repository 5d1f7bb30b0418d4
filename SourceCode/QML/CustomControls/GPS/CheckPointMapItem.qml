import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0

// A start, finish or split line on the map.
MapItemGroup {
    id: group

    property var edge1Point: QtPositioning.coordinate(0, 0)
    property var edge2Point: QtPositioning.coordinate(0, 0)
    property color checkpointColor: Palette.lapSplits

    MapPolyline {
        line.width: 5
        line.color: group.checkpointColor
        path: [group.edge1Point, group.edge2Point]
    }
    MapPositionItem {
        coordinate: group.edge1Point
        color: group.checkpointColor
    }
    MapPositionItem {
        coordinate: group.edge2Point
        color: group.checkpointColor
    }
}
