import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/GPS"

// The map of the lap manager; its plugin is given by the view that creates it.
Map {
    id: map

    property Item lapsView: null
    // The view's state, or what an empty map shows until the view is given.
    readonly property var lapState: lapsView ? lapsView : ({ "mapTool": 0, "navigation": 0, "trackPath": QtPositioning.path(),
                                                        "openLap": true, "startEdge1": origin, "startEdge2": origin,
                                                        "finishEdge1": origin, "finishEdge2": origin,
                                                        "splitEdges1": [], "splitEdges2": [] })
    readonly property var origin: QtPositioning.coordinate(0, 0)

    readonly property bool timingDevice: CppUiLogic.deviceType === DeviceType.Zuroza
    // The trigger flags stand on the foot of their pole (at 6, 21 of the icons' 24 x 24).
    readonly property point flagFoot: Qt.point(6 / 24, 21 / 24)
    readonly property var triggerTimes: jolMainRun.externalTrigger.triggerTime

    function positionToCoordinate(point) {
        return QtPositioning.coordinate(point.y, point.x)
    }
    function number(value, fallback) {
        return typeof value === "number" && isFinite(value) ? value : fallback
    }
    readonly property var region: QtPositioning.rectangle(
                                      QtPositioning.coordinate(number(jolModel.gpsLatMax, 90), number(jolModel.gpsLonMin, -90)),
                                      QtPositioning.coordinate(number(jolModel.gpsLatMin, -90), number(jolModel.gpsLonMax, 90)))
    // Room around the track for what stands on it: a trigger flag on the track's northernmost
    // position stays whole.
    readonly property real fitMargin: 40
    function showRegion() {
        if (map.width > 0 && map.height > 0) {
            // Fitted afresh at every size: the same region set again would not refit. The
            // margin leaves at least half the map to the track.
            var margin = Math.max(0, Math.min(map.fitMargin, map.width / 4, map.height / 4))
            map.fitViewportToGeoShape(map.region, margin)
        }
    }

    // The lines as drawn, for the painter where the scene graph draws no map polylines (as the
    // track): a line with an end not placed is none.
    function placed(coordinate) {
        return coordinate !== undefined && coordinate !== null && (coordinate.latitude !== 0 || coordinate.longitude !== 0)
    }
    readonly property var drawnLines: {
        var lines = []
        function add(end1, end2, colour) {
            if (map.placed(end1) && map.placed(end2))
                lines.push({ "color": colour, "path": QtPositioning.path([end1, end2]) })
        }
        add(lapState.startEdge1, lapState.startEdge2, Palette.lapStart)
        if (lapState.openLap)
            add(lapState.finishEdge1, lapState.finishEdge2, Palette.lapEnd)
        for (var i = 0; i < lapState.splitEdges1.length; ++i)
            add(lapState.splitEdges1[i], lapState.splitEdges2[i], Palette.lapSplits)
        return lines
    }

    copyrightsVisible: false
    color: Palette.contentBackground
    gesture.enabled: lapState.mapTool === lapState.navigation
    gesture.acceptedGestures: MapGestureArea.PinchGesture | MapGestureArea.PanGesture

    onRegionChanged: showRegion()
    onWidthChanged: showRegion()
    onHeightChanged: showRegion()
    onMapReadyChanged: showRegion()

    MapPolyline {
        id: lapTrack
        // The view's path, a QGeoPath taken over as it is (no round through a script array).
        readonly property var trackPath: map.lapState.trackPath

        objectName: "lapTrack"
        line.width: 4
        line.color: Palette.accent
        onTrackPathChanged: setPath(trackPath)
        Component.onCompleted: setPath(trackPath)
    }

    PaintedTrack {
        objectName: "lapTrackOverlay"
        lineWidth: lapTrack.line.width
        segments: painting ? [{ "color": lapTrack.line.color, "path": lapTrack.trackPath }] : []
    }

    PaintedTrack {
        objectName: "lapLinesOverlay"
        lineWidth: 5
        segments: painting ? map.drawnLines : []
    }

    CheckPointMapItem {
        objectName: "startCheckpoint"
        checkpointColor: Palette.lapStart
        edge1Point: map.lapState.startEdge1
        edge2Point: map.lapState.startEdge2
    }

    CheckPointMapItem {
        objectName: "finishCheckpoint"
        visible: map.lapState.openLap
        checkpointColor: Palette.lapEnd
        edge1Point: map.lapState.finishEdge1
        edge2Point: map.lapState.finishEdge2
    }

    MapItemView {
        objectName: "splitCheckpoints"
        model: 10
        delegate: CheckPointMapItem {
            objectName: "splitCheckpoint"
            property int slot: index
            checkpointColor: Palette.lapSplits
            edge1Point: map.lapState.splitEdges1[index] || map.origin
            edge2Point: map.lapState.splitEdges2[index] || map.origin
        }
    }

    MapPositionIcon {
        objectName: "lapTriggerStart"
        visible: map.timingDevice
        icon: "trigger_start"
        foot: map.flagFoot
        coordinate: map.triggerTimes.length > 0
                    ? map.positionToCoordinate(jolModel.getGpsPositionAtTime(map.triggerTimes[0]))
                    : QtPositioning.coordinate(0, 0)
    }

    MapPositionIcon {
        objectName: "lapTriggerFinish"
        visible: map.timingDevice && map.triggerTimes.length === 2
        icon: "trigger_finish"
        foot: map.flagFoot
        coordinate: map.triggerTimes.length === 2
                    ? map.positionToCoordinate(jolModel.getGpsPositionAtTime(map.triggerTimes[1]))
                    : QtPositioning.coordinate(0, 0)
    }

    MouseArea {
        objectName: "drawingArea"
        anchors.fill: parent
        z: 1000
        enabled: map.lapsView !== null && map.lapState.mapTool !== map.lapState.navigation
        visible: enabled
        preventStealing: true
        onPressed: map.lapsView.beginLine(map.toCoordinateAt(mouse))
        onPositionChanged: map.lapsView.moveLine(map.toCoordinateAt(mouse), false)
        onReleased: map.lapsView.endLine()
    }

    function toCoordinateAt(mouse) {
        return map.toCoordinate(Qt.point(mouse.x, mouse.y), false)
    }
}
