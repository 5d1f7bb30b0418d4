import QtQuick 2.15
import JolTypes 1.0

// A track painted over the map it lies in, where the scene graph draws no map polylines (the
// software one); elsewhere the map's own polylines draw it and this stays hidden and empty.
MapTrackOverlay {
    // Whether this renderer needs the track painted.
    readonly property bool painting: GraphicsInfo.api === GraphicsInfo.Software

    anchors.fill: parent
    visible: painting
    mapItem: parent
}
