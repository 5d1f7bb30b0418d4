import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/GPS"

// The map of the run's track, bottom to top: the main run's coloured track, the comparison
// run's track, the bottom-out markers, the cursor, the two runs' markers and the trigger flags.
// The plugin is given by the view that creates it.
Map {
    id: map

    // The rectangle to show (the main run's GPS bounds) and whether the comparison run's
    // track is drawn in the comparison view.
    property var region: QtPositioning.rectangle()
    property bool showAllDots: true
    // Whether this map's zoom decides how finely the comparison tracks are handed over.
    property bool setsTrackTolerance: false
    // Room kept free around the track on every side (the controls over the map lie in it).
    property real fitMargin: 10
    // Whether the main run's track and markers are drawn: a map nobody looks at (the report's,
    // between exports) leaves them out, as every selection would remake them.
    property bool drawsTrack: true
    // Whether the main run has a track (a receiver without a fix gives none), and whether the
    // comparison run's track and marker are drawn (in the comparison view, with a track).
    property bool mainHasFix: true
    property bool compTrackShown: comparison && showAllDots

    readonly property bool comparison: UiLogic.isComparison
    // The software scene graph draws no map polylines: there the tracks are painted over the map,
    // and the map's polylines, which would cost every selection their making, are not made.
    readonly property bool paintsTracks: GraphicsInfo.api === GraphicsInfo.Software
    property bool drawsPolylines: !paintsTracks
    readonly property var triggerTimes: jolMainRun.externalTrigger.triggerTime
    readonly property bool timingDevice: CppUiLogic.deviceType === DeviceType.Zuroza
    // The trigger flags stand on the foot of their pole (at 6, 21 of the icons' 24 x 24).
    readonly property point flagFoot: Qt.point(6 / 24, 21 / 24)

    // The model functions answer (longitude, latitude).
    function positionToCoordinate(point) {
        return QtPositioning.coordinate(point.y, point.x)
    }
    function number(value, fallback) {
        return typeof value === "number" && isFinite(value) ? value : fallback
    }
    // Half a pixel in degrees of latitude at the map's centre, rounded down to a power of two,
    // so that zooming thins the comparison tracks anew only when it crosses a factor of two;
    // 0 (every position) while the map cannot tell.
    function halfPixelDegrees() {
        if (!(map.width > 0 && map.height > 0))
            return 0
        var centre = map.toCoordinate(Qt.point(map.width / 2, map.height / 2), false)
        var below = map.toCoordinate(Qt.point(map.width / 2, map.height / 2 + 100), false)
        var half = Math.abs(centre.latitude - below.latitude) / 200
        if (!(isFinite(half) && half > 0))
            return 0
        return Math.pow(2, Math.floor(Math.log(half) / Math.LN2))
    }
    function updateTrackTolerance() {
        if (map.setsTrackTolerance)
            jolMapChars.trackTolerance = halfPixelDegrees()
    }
    function showRegion() {
        if (map.width > 0 && map.height > 0 && map.region.isValid) {
            // Fitted afresh at every size: the same region set again would not refit. The
            // margin leaves at least half the map to the track.
            var margin = Math.max(0, Math.min(map.fitMargin, map.width / 4, map.height / 4))
            map.fitViewportToGeoShape(map.region, margin)
        }
    }
    // The map takes its new size after the size signals' handlers have run: the fit waits until
    // the change is through, so it is made for the size the map has, not the one it had.
    function refit() {
        Qt.callLater(map.showRegion)
    }

    copyrightsVisible: false
    color: Palette.contentBackground
    gesture.enabled: true
    gesture.acceptedGestures: MapGestureArea.PinchGesture | MapGestureArea.PanGesture

    onZoomLevelChanged: updateTrackTolerance()
    onRegionChanged: refit()
    onWidthChanged: refit()
    onHeightChanged: refit()
    onMapReadyChanged: refit()
    onFitMarginChanged: refit()
    // Sized while another view was shown, it fits again when it comes back on screen.
    onVisibleChanged: if (visible) refit()

    MapItemView {
        id: trackView
        objectName: "trackView"
        model: map.drawsTrack && map.drawsPolylines ? jolMapChars.polylines : []
        delegate: MapPolyline {
            objectName: "trackSegment"
            line.width: 5
            line.color: modelData.color
            // The path comes as one QGeoPath, taken over without a round through JavaScript;
            // a new list of segments makes new items.
            Component.onCompleted: setPath(modelData.path)
        }
    }

    MapItemView {
        id: compTrackView
        objectName: "compTrackView"
        model: map.compTrackShown && map.drawsPolylines ? jolMapChars.polylinesComp : []
        delegate: MapPolyline {
            objectName: "compTrackSegment"
            line.width: 5
            line.color: modelData.color
            // The path comes as one QGeoPath, taken over without a round through JavaScript;
            // a new list of segments makes new items.
            Component.onCompleted: setPath(modelData.path)
        }
    }

    // The tracks by position: a selection hands over only the pieces that it recoloured.
    PaintedTrack {
        objectName: "trackOverlay"
        lineWidth: 5
        track: painting && map.drawsTrack ? jolMapChars.track : undefined
    }

    PaintedTrack {
        objectName: "compTrackOverlay"
        lineWidth: 5
        track: painting && map.compTrackShown ? jolMapChars.compTrack : undefined
    }

    MapItemView {
        objectName: "bottomOutView"
        model: map.drawsTrack ? jolMapChars.bottomouts : []
        delegate: MapQuickItem {
            objectName: "bottomOutMarker"
            coordinate: QtPositioning.coordinate(modelData.latitude, modelData.longitude)
            anchorPoint.x: 6
            anchorPoint.y: 6
            sourceItem: Rectangle {
                width: 12
                height: 12
                radius: 6
                color: modelData.color
                border.width: 2
                border.color: "red"
            }
        }
    }

    MapPositionItem {
        id: cursorMarker
        objectName: "cursorMarker"
        visible: !map.comparison && map.mainHasFix
        color: Palette.accent
        coordinate: QtPositioning.coordinate(0, 0)
    }

    MapPositionItem {
        id: run1Marker
        objectName: "run1Marker"
        visible: map.comparison && map.mainHasFix
        color: Palette.run1
        coordinate: QtPositioning.coordinate(0, 0)
    }

    MapPositionItem {
        id: run2Marker
        objectName: "run2Marker"
        visible: map.compTrackShown
        color: Palette.run2
        coordinate: QtPositioning.coordinate(0, 0)
    }

    MapPositionIcon {
        objectName: "triggerStart"
        visible: map.timingDevice
        icon: "trigger_start"
        foot: map.flagFoot
        coordinate: map.triggerTimes.length > 0
                    ? map.positionToCoordinate(jolModel.getGpsPositionAtTime(map.triggerTimes[0]))
                    : QtPositioning.coordinate(0, 0)
    }

    MapPositionIcon {
        objectName: "triggerFinish"
        visible: map.timingDevice && map.triggerTimes.length === 2
        icon: "trigger_finish"
        foot: map.flagFoot
        coordinate: map.triggerTimes.length === 2
                    ? map.positionToCoordinate(jolModel.getGpsPositionAtTime(map.triggerTimes[1]))
                    : QtPositioning.coordinate(0, 0)
    }

    Connections {
        target: SelecMgr
        function onNotifyIndexChanged() {
            var span = map.number(jolModel.timeTo, 0) - map.number(jolModel.timeFrom, 0)
            var ratio = SelecMgr.selectionFromAxis
                    + SelecMgr.currentIndexPosition * (SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis)
            cursorMarker.coordinate = map.positionToCoordinate(jolModel.getGpsPositionAtTime(ratio * span))
        }
        function onUpdateRunDots(indexPos) {
            run1Marker.coordinate = map.positionToCoordinate(jolModel.getGpsPositionForDistanceRatio(indexPos, 1))
            run2Marker.coordinate = map.positionToCoordinate(jolModel2.getGpsPositionForDistanceRatio(indexPos, 2))
        }
    }
}
