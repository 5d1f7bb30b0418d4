import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0

// The map of the main run's GPS track, coloured by the chosen characteristic, over the region
// of the run's GPS bounds; in the comparison view the tracks of both runs. It also picks the
// plugin that the lap manager's map uses.
Item {
    id: gpsView

    // Whether the comparison run's track is drawn in the comparison view (the report sets it).
    property bool showAllDots: true
    // Whether the map's zoom decides how finely the comparison tracks are handed over (the
    // panel's map does).
    property bool setsTrackTolerance: false
    // Whether the main run's track is drawn (the report's map draws it only while it is exported).
    property bool drawsTrack: true
    readonly property alias useService: pluginChoice.useService
    readonly property alias pluginName: pluginChoice.pluginName
    readonly property alias pluginChoice: pluginChoice
    readonly property alias map: mapLoader.item

    // Room kept free around the track (the controls the view lays over the map).
    property real fitMargin: 10

    // The model's GPS bounds; its defaults (-90, 90) while a bound is not a number.
    function bound(name, fallback) {
        var value = jolModel[name]
        return typeof value === "number" && isFinite(value) ? value : fallback
    }
    // A receiver that never had a fix records every position at 0° / 0°: such a run has no
    // track, and nothing of it is drawn or framed.
    function hasFix(model) {
        var bounds = [model.gpsLatMin, model.gpsLatMax, model.gpsLonMin, model.gpsLonMax]
        return bounds.some(function (value) { return !(typeof value === "number" && value === 0) })
    }
    readonly property bool mainHasFix: hasFix(jolModel)
    // Whether the comparison run's track and marker are drawn: in the comparison view, with a
    // comparison run that has a track.
    readonly property bool compTrackShown: UiLogic.isComparison && showAllDots && jolComparRun.isOpen
                                           && hasFix(jolModel2)
    // The comparison run's bound, when its track is drawn and the bound is a number.
    function compBound(name) {
        if (!compTrackShown)
            return NaN
        var value = jolModel2[name]
        return typeof value === "number" && isFinite(value) ? value : NaN
    }
    function widest(own, other, pick) {
        return isFinite(other) ? pick(own, other) : own
    }
    // The main run's track, and the comparison run's beside it when that is drawn.
    readonly property var region: QtPositioning.rectangle(
                                      QtPositioning.coordinate(widest(bound("gpsLatMax", 90), compBound("gpsLatMax"), Math.max),
                                                               widest(bound("gpsLonMin", -90), compBound("gpsLonMin"), Math.min)),
                                      QtPositioning.coordinate(widest(bound("gpsLatMin", -90), compBound("gpsLatMin"), Math.min),
                                                               widest(bound("gpsLonMax", 90), compBound("gpsLonMax"), Math.max)))

    MapPluginChoice {
        id: pluginChoice
    }

    Loader {
        id: mapLoader
        anchors.fill: parent
        // Nothing to draw before a run is open; the map item is costly to keep idle.
        active: jolMainRun.isOpen
        sourceComponent: pluginChoice.useService ? serviceMap : offlineMap
    }

    Component {
        id: serviceMap
        RunTrackMap {
            region: gpsView.region
            showAllDots: gpsView.showAllDots
            mainHasFix: gpsView.mainHasFix
            compTrackShown: gpsView.compTrackShown
            setsTrackTolerance: gpsView.setsTrackTolerance
            drawsTrack: gpsView.drawsTrack
            fitMargin: gpsView.fitMargin
            plugin: MapServicePlugin {}
            onErrorChanged: {
                if (error !== Map.NoError)
                    pluginChoice.serviceFailed = true
            }
        }
    }

    Component {
        id: offlineMap
        RunTrackMap {
            region: gpsView.region
            showAllDots: gpsView.showAllDots
            mainHasFix: gpsView.mainHasFix
            compTrackShown: gpsView.compTrackShown
            setsTrackTolerance: gpsView.setsTrackTolerance
            drawsTrack: gpsView.drawsTrack
            fitMargin: gpsView.fitMargin
            plugin: Plugin { name: "itemsoverlay" }
        }
    }
}
