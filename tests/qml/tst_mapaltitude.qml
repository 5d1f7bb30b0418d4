import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import QtPositioning 5.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The map and altitude panel of the real main window: the region without GPS, the
// characteristic selector and its legend, the tracks and markers the map draws (read from the
// map items, and seen in pictures of the map), the timing-device flags, the
// comparison view's two tracks and run markers, the altitude chart's ranges, and the map
// service's token kept out of the log.
TestCase {
    id: testCase
    name: "MapAltitude"
    when: windowShown

    property var window: null
    property var page: null
    property var panel: null
    property var gpsView: null
    property var selector: null
    property var legend: null
    property bool rideOpen: false
    readonly property QtObject chars: Jol.run.mapCharacteristics
    readonly property QtObject model: Jol.run.mainData.model
    // A token of the service's public form (two letters, a dot, 62 and 22 characters).
    readonly property string token: "pk." + "eyJ1IjoiamVzdCIsImEiOiJ0ZXN0LXRva2VuLW5ldmVyLWxvZ2dlZC1hbnl3aGVyZSJ9"
                                    + ".A1b2C3d4E5f6G7h8I9j0Kw"

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: compFinishedSpy
        target: Jol.run.comparData.controller
        signalName: "allCalculationsFinished"
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        panel = Fixture.byName(page, "mapAltitudePanel")
        verify(panel)
        gpsView = panel.gpsView
        selector = panel.selector
        legend = panel.legend
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function init() {
        UiLogic.isComparison = false
        UiLogic.mapAltPanelVisible = true
        CppUiLogic.deviceType = DeviceType.Telemetry
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        gpsView.showAllDots = true
    }

    // The maps make no polylines where the scene graph cannot draw them (here): asked for, they
    // show what the OpenGL one is given.
    function mapItems(name, view) {
        var items = []
        ;(view || gpsView).map.drawsPolylines = true
        var all = (view || gpsView).map.mapItems
        for (var i = 0; i < all.length; ++i) {
            if (all[i].objectName === name)
                items.push(all[i])
        }
        return items
    }
    function describeSegments(segments) {
        var out = []
        for (var i = 0; i < segments.length; ++i) {
            var path = segments[i].path
            var first = path.coordinateAt(0)
            out.push(String(segments[i].color) + "/" + segments[i].color.a.toFixed(3) + " " + path.size() + " "
                     + first.latitude + "," + first.longitude)
        }
        return out.sort()
    }
    // The map view makes its items as their model changes and gives them their paths and
    // colours after it has counted them: wait until the drawn segments are the wanted ones.
    function waitForSegments(name, polylines) {
        var wanted = describeSegments(polylines)
        tryVerify(function () { return String(describeItems(mapItems(name))) === String(wanted) }, 20000)
        compare(describeItems(mapItems(name)), wanted)
    }
    function describeItems(items) {
        var out = []
        for (var i = 0; i < items.length; ++i) {
            var first = items[i].coordinateAt(0)
            out.push(String(items[i].line.color) + "/" + items[i].line.color.a.toFixed(3) + " " + items[i].pathLength()
                     + " " + first.latitude + "," + first.longitude)
        }
        return out.sort()
    }
    function marker(name) {
        return Fixture.byName(gpsView.map, name)
    }

    function openRun(kind, samples) {
        var folder = TestSupport.makeFolder("map runs")
        var path = TestSupport.writeRun(folder, "Map " + kind, kind, samples)
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function choose(index) {
        selector.currentIndex = index
        compare(chars.characteristic, index)
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, path), path)
    }

    function test_1_regionWithoutGps() {
        var region = gpsView.region
        compare(region.topLeft.latitude, 90)
        compare(region.topLeft.longitude, -90)
        compare(region.bottomRight.latitude, -90)
        compare(region.bottomRight.longitude, 90)
        // No run, no map to draw on.
        compare(gpsView.map, null)
        // Offline: no token, and the software scene graph in any case.
        compare(gpsView.pluginName, "itemsoverlay")
    }

    function test_2_selectorItems_data() {
        return [
            { tag: "suspension", travel: SuspTravelType.Suspension,
              last: ["Fork compression", "Fork rebound", "Shock compression", "Shock rebound"] },
            { tag: "wheel", travel: SuspTravelType.Wheel,
              last: ["Front wheel compression", "Front wheel rebound", "Rear wheel compression", "Rear wheel rebound"] }
        ]
    }
    function test_2_selectorItems(data) {
        CppUiLogic.suspTravelType = data.travel
        compare(selector.model.slice(0, 6), ["None", "GPS speed", "Sensor speed", "IMU", "Brakes", "Bottom-out"])
        compare(selector.model.slice(6), data.last)
        selector.currentIndex = 0
        compare(selector.displayText, "Select a characteristic")
        compare(selector.width, 0.15 * UiSettings.screenWidth)
        compare(selector.visible, true)
    }

    function test_3_legend() {
        selector.currentIndex = 0
        compare(legend.visible, false)
        choose(4)
        compare(legend.visible, true)
        compare([legend.leftText, legend.rightText], ["F brake", "R brake"])
        compare(legend.gradientStops[0].color, Palette.brake1)
        compare(legend.gradientStops[1].color, Palette.brake1)
        compare(legend.gradientStops[2].color, Palette.brake2)
        compare(legend.gradientStops[3].color, Palette.brake2)
        chars.characteristicMin = 3.6
        chars.characteristicMax = 41.49
        choose(1)
        compare([legend.leftText, legend.rightText], [chars.characteristicMin.toFixed(0), chars.characteristicMax.toFixed(0)])
        // The legend's lowest colour is not the track's lowest class ("#32cd32").
        compare(String(legend.gradientStops[0].color), "#00ff00")
        compare(String(legend.gradientStops[1].color), "#ffff00")
        compare(String(legend.gradientStops[2].color), "#ff0000")
        compare(String(legend.gradientStops[3].color), "#0000ff")
        compare([legend.gradientStops[1].position, legend.gradientStops[2].position], [0.33, 0.66])
        selector.currentIndex = 0
    }

    function test_4_collapsedPanel() {
        UiLogic.mapAltPanelVisible = false
        var title = Fixture.byName(panel, "mapAltitudeTitle")
        compare(title.visible, true)
        compare(title.children[1].text, "Map & Altitude")
        compare(title.children[1].fontSize, 16)
        compare(gpsView.visible, false)
        compare(panel.altitudeChart.enabled, false)
        UiLogic.mapAltPanelVisible = true
        compare(title.visible, false)
    }

    // A generated ride: the coloured track, the markers and the cursor as the map draws them.
    function test_5_tracksAndMarkers() {
        openRun("v3-mtb", 60000)
        tryVerify(function () { return gpsView.map !== null })
        compare(gpsView.map.plugin.name, "itemsoverlay")
        compare(gpsView.map.copyrightsVisible, false)
        compare(chars.characteristic, MapChars.None)
        verify(gpsView.region.topLeft.latitude < 90)
        compare(gpsView.region.topLeft.latitude, model.gpsLatMax)
        compare(gpsView.region.bottomRight.longitude, model.gpsLonMax)

        choose(MapChars.GpsSpeed)
        verify(chars.polylines.length > 2)
        // The map view keeps its items in an order of its own: the segments as sets.
        waitForSegments("trackSegment", chars.polylines)
        var segments = mapItems("trackSegment")
        compare(describeItems(segments), describeSegments(chars.polylines))
        for (var i = 0; i < segments.length; ++i)
            compare(segments[i].line.width, 5)
        compare(mapItems("bottomOutMarker").length, 0)

        // A selection applied through the state machine recolours the track.
        var before = chars.polylines
        SelecMgr.selectionFromAxis = 0.25
        SelecMgr.selectionToAxis = 0.5
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        verify(chars.polylines !== before)
        var alphas = {}
        for (i = 1; i < chars.polylines.length; ++i)
            alphas[Math.round(chars.polylines[i].color.a * 255)] = true
        compare(Object.keys(alphas).sort(), ["220", "80"])
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)

        choose(MapChars.BottomOut)
        verify(chars.bottomouts.length > 0)
        // The generated ride bottoms out at most samples: the drawing is checked on a few.
        var track = chars.polylines[1].path.path
        chars.bottomouts = [
            { "color": "#00b57F", "latitude": track[0].latitude, "longitude": track[0].longitude },
            { "color": "white", "latitude": track[1].latitude, "longitude": track[1].longitude },
            { "color": "#00b57F", "latitude": track[2].latitude, "longitude": track[2].longitude }]
        tryVerify(function () { return mapItems("bottomOutMarker").length === chars.bottomouts.length }, 20000,
                  "markers " + mapItems("bottomOutMarker").length + " of " + chars.bottomouts.length)
        var markers = mapItems("bottomOutMarker")
        var drawn = [], wanted = []
        for (i = 0; i < markers.length; ++i) {
            var circle = markers[i].sourceItem
            compare([circle.width, circle.height, circle.radius, circle.border.width], [12, 12, 6, 2])
            compare(String(circle.border.color), "#ff0000")
            drawn.push(markers[i].coordinate.latitude + "," + markers[i].coordinate.longitude + " " + String(circle.color))
            wanted.push(chars.bottomouts[i].latitude + "," + chars.bottomouts[i].longitude + " "
                        + (chars.bottomouts[i].color === "white" ? "#ffffff" : chars.bottomouts[i].color.toLowerCase()))
        }
        compare(drawn.sort(), wanted.sort())
        waitForSegments("trackSegment", chars.polylines)
        compare(String(chars.polylines[1].color), String(Palette.accent))

        // The cursor follows the index bar.
        var cursor = marker("cursorMarker")
        compare(cursor.visible, true)
        SelecMgr.currentIndexPosition = 0.5
        var span = model.timeTo - model.timeFrom
        var expected = model.getGpsPositionAtTime(0.5 * span)
        compare(cursor.coordinate.latitude, expected.y)
        compare(cursor.coordinate.longitude, expected.x)
        SelecMgr.currentIndexPosition = 0

        choose(MapChars.Brakes)
        shot("map-altitude-brakes")
        choose(MapChars.GpsSpeed)
        shot("map-altitude-gps-speed")
    }

    function test_6_triggerFlags_data() {
        return [
            { tag: "telemetry unit", device: DeviceType.Telemetry, times: [1.5], start: false, finish: false },
            { tag: "one trigger time", device: DeviceType.Zuroza, times: [1.5], start: true, finish: false },
            { tag: "two trigger times", device: DeviceType.Zuroza, times: [1.5, 4.0], start: true, finish: true },
            { tag: "three trigger times", device: DeviceType.Zuroza, times: [1.5, 4.0, 6.0], start: true, finish: false },
            { tag: "no trigger time", device: DeviceType.Zuroza, times: [], start: true, finish: false }
        ]
    }
    function test_6_triggerFlags(data) {
        var trigger = Jol.run.mainData.externalTrigger
        var saved = trigger.triggerTime
        trigger.triggerTime = data.times
        CppUiLogic.deviceType = data.device
        var start = marker("triggerStart")
        var finish = marker("triggerFinish")
        compare(start.visible, data.start)
        compare(finish.visible, data.finish)
        compare(start.icon, "trigger_start")
        if (data.times.length > 0) {
            var at = model.getGpsPositionAtTime(data.times[0])
            compare(start.coordinate.latitude, at.y)
            compare(start.coordinate.longitude, at.x)
        } else {
            compare([start.coordinate.latitude, start.coordinate.longitude], [0, 0])
        }
        if (data.finish) {
            var end = model.getGpsPositionAtTime(data.times[1])
            compare(finish.coordinate.latitude, end.y)
        }
        trigger.triggerTime = saved
    }

    function test_7_altitudeRanges() {
        var chart = panel.altitudeChart.chart
        var span = model.timeTo - model.timeFrom
        verify(span > 0)
        SelecMgr.selectionFromAxis = 0.2
        SelecMgr.selectionToAxis = 0.6
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(chart.xMin, model.timeFrom + 0.2 * span)
        compare(chart.xMax, model.timeFrom + 0.6 * span)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(chart.xMin, model.timeFrom)
        compare(chart.xMax, model.timeTo)
        compare(chart.showXLabel, false)
        compare(chart.decimalNumbers, 1)
        var axes = []
        for (var i = 0; i < chart.children.length; ++i) {
            if (chart.children[i].axisUnit !== undefined)
                axes.push(chart.children[i])
        }
        compare(axes.length, 2)
        compare([axes[0].label, axes[0].axisMin, axes[0].axisMax, axes[0].axisUnit, axes[0].decimalNumbers],
                ["Altitude (m)", model.gpsAltMin, model.gpsAltMax, "m", 0])
        compare([axes[1].label, axes[1].axisMin, axes[1].axisMax, axes[1].axisUnit, axes[1].decimalNumbers],
                ["Steepness (%)", model.steepnessMin, model.steepnessMax, "%", 0])
        verify(model.gpsAltMax > model.gpsAltMin)
        var altitude = panel.altitudeChart.altitudeItem
        compare([altitude.xColumn, altitude.yColumn, altitude.penWidth], [DataFields.GpsTime, DataFields.Altitude, 2])
        compare(altitude.chartColor, Palette.altitude)
        compare(panel.altitudeChart.steepnessItem.yColumn, DataFields.Steepness)
        compare(panel.altitudeChart.steepnessItem.chartColor, Palette.steepness)
        // Painted from the model; the interactor lies over the plot.
        tryVerify(function () { return !chart.dirty })
        var interactor = panel.altitudeChart.interactor
        compare(interactor.interactionType, 1)
        compare([interactor.x, interactor.y, interactor.width, interactor.height],
                [chart.plotArea.x, chart.plotArea.y, chart.plotArea.width, chart.plotArea.height])
        compare(interactor.chartItems, [altitude, panel.altitudeChart.steepnessItem])
    }

    // The comparison view: both tracks, the run markers, the selector hidden and the legend kept.
    function test_8_comparison() {
        choose(MapChars.GpsSpeed)
        var min = chars.characteristicMin
        var folder = TestSupport.makeFolder("map comparison")
        var path = TestSupport.writeRun(folder, "Second", "v3-mtb", 50000)
        compFinishedSpy.clear()
        Jol.run.comparData.controller.invokeRead(TestSupport.fileUrl(path))
        compFinishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        Jol.run.comparison.updateDeltaTime(false)
        verify(Jol.run.comparison.distance > 0)

        UiLogic.isComparison = true
        compare(selector.visible, false)
        compare(legend.visible, true)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        verify(chars.polylinesComp.length > 0)
        compare(chars.characteristicMin, min)
        // The map view makes its items as their model changes, not always in the same pass.
        waitForSegments("compTrackSegment", chars.polylinesComp)
        waitForSegments("trackSegment", chars.polylines)
        var c1 = chars.polylines[0].color, c2 = chars.polylinesComp[0].color
        compare([c1.r, c1.g, c1.b], [Palette.run1.r, Palette.run1.g, Palette.run1.b])
        compare([c2.r, c2.g, c2.b], [Palette.run2.r, Palette.run2.g, Palette.run2.b])
        compare(marker("cursorMarker").visible, false)
        compare(marker("run1Marker").visible, true)
        compare(marker("run2Marker").visible, true)

        SelecMgr.updateRunDots(0.5)
        var p1 = model.getGpsPositionForDistanceRatio(0.5, 1)
        var p2 = Jol.run.comparData.model.getGpsPositionForDistanceRatio(0.5, 2)
        compare(marker("run1Marker").coordinate.latitude, p1.y)
        compare(marker("run2Marker").coordinate.longitude, p2.x)
        shot("map-altitude-comparison")

        // The report leaves the comparison track out.
        gpsView.showAllDots = false
        tryVerify(function () { return mapItems("compTrackSegment").length === 0 })
        gpsView.showAllDots = true

        // Outside the comparison view the tracks are the main run's again.
        UiLogic.isComparison = false
        tryVerify(function () { return mapItems("compTrackSegment").length === 0 })
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(selector.visible, true)
    }

    // The token, once entered, is in the store and the plugin's parameters but in no log line.
    function test_9_tokenNeverLogged() {
        TestSupport.clearWarnings()
        var field = Fixture.byName(Fixture.byName(page, "settingsWindow"), "mapAccessTokenField")
        verify(field)
        compare(field.textField.echoMode, TextInput.Password)
        JolSettings.mapAccessToken = token
        compare(field.textField.text, token)
        JolSettings.mapStyleId = "satellite-streets"
        JolSettings.writeSettings()
        JolSettings.loadSettings()
        compare(JolSettings.mapAccessToken, token)
        // The software scene graph cannot draw the service's imagery: the map stays offline.
        compare(gpsView.pluginName, "itemsoverlay")
        compare(gpsView.useService, false)
        openRun("v3-mtb", 30000)
        choose(MapChars.GpsSpeed)
        verify(TestSupport.logLineCount() > 0)
        compare(TestSupport.logLinesContaining(token), 0)
        compare(TestSupport.logLinesContaining(token.substring(3, 40)), 0)
        JolSettings.mapAccessToken = ""
        JolSettings.mapStyleId = ""
        JolSettings.writeSettings()
    }

    // Where the map draws a corner of a region, and whether the region lies whole in the map,
    // below the controls laid over it, and takes a fair part of it.
    function fitProblem(region, view) {
        var map = (view || gpsView).map
        if (!map || !(map.width > 0))
            return "no map"
        var tl = map.fromCoordinate(region.topLeft, false)
        var br = map.fromCoordinate(region.bottomRight, false)
        // The report's map is pictured whole, with no control over it.
        var controls = view ? null : Fixture.byName(panel, "mapControls")
        var top = controls && controls.visible ? controls.mapToItem(map, 0, controls.height).y : 0
        var where = "track " + [tl.x, tl.y, br.x, br.y].map(Math.round) + " in " + [map.width, map.height]
                + " below " + top
        if (!(tl.x >= -1 && br.x <= map.width + 1 && tl.y >= top - 0.5 && br.y <= map.height + 1))
            return "outside: " + where
        if (!(br.x - tl.x > map.width / 3 || br.y - tl.y > map.height / 3))
            return "too small: " + where
        return ""
    }
    function checkFit(what, region, view) {
        var problem = ""
        tryVerify(function () { problem = fitProblem(region || (view || gpsView).region, view); return problem === "" },
                  5000, what + ": " + problem)
    }

    // The report's map lies hidden beneath the views: a selection leaves it without a track (it
    // would remake every segment), and an export gets the track and markers the panel's map shows.
    function test_b_reportMapDrawsTheTrackForAnExport() {
        var components = Fixture.byName(window.contentItem, "exportReportComponents")
        tryVerify(function () { return Fixture.byName(components, "GpsView") !== null }, 30000)
        var report = Fixture.byName(components, "GpsView")
        if (!jolOpen())
            openRun("v3-mtb", 60000)
        tryVerify(function () { return report.map !== null && report.map.mapReady }, 30000)
        var exporter = Jol.run.exportReport
        compare(exporter.generatingPDF, false)
        choose(MapChars.GpsSpeed)
        SelecMgr.selectionFromAxis = 0.3
        SelecMgr.selectionToAxis = 0.4
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        waitForSegments("trackSegment", chars.polylines)
        compare(mapItems("trackSegment", report).length, 0)

        exporter.generatingPDF = true
        tryVerify(function () {
            return String(describeItems(mapItems("trackSegment", report))) === String(describeSegments(chars.polylines))
        }, 20000)
        compare(mapItems("compTrackSegment", report).length, 0)
        exporter.generatingPDF = false
        tryVerify(function () { return mapItems("trackSegment", report).length === 0 }, 20000)

        choose(MapChars.BottomOut)
        verify(chars.bottomouts.length > 0)
        compare(mapItems("bottomOutMarker", report).length, 0)
        // The generated ride bottoms out at most samples: a few markers stand for them.
        var track = chars.polylines[1].path.path
        chars.bottomouts = [
            { "color": "#00b57F", "latitude": track[0].latitude, "longitude": track[0].longitude },
            { "color": "white", "latitude": track[1].latitude, "longitude": track[1].longitude }]
        compare(mapItems("bottomOutMarker", report).length, 0)
        exporter.generatingPDF = true
        tryVerify(function () { return mapItems("bottomOutMarker", report).length === chars.bottomouts.length }, 20000)
        exporter.generatingPDF = false
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        choose(MapChars.None)
    }

    // The report's GPS image: the map it pictures holds the whole track, and a fair part of
    // it, whatever the window's size; the comparison track is left out of the report.
    function test_b_reportMapFitsTheTrack() {
        var components = Fixture.byName(window.contentItem, "exportReportComponents")
        verify(components)
        tryVerify(function () { return Fixture.byName(components, "GpsView") !== null }, 30000)
        var report = Fixture.byName(components, "GpsView")
        if (!jolOpen())
            openRun("v3-mtb", 60000)
        tryVerify(function () { return report.map !== null && report.map.mapReady }, 30000)
        compare(report.showAllDots, false)
        var sizes = [[1366, 768], [1920, 1080], [1600, 900]]
        for (var i = 0; i < sizes.length; ++i) {
            window.width = sizes[i][0]
            window.height = sizes[i][1]
            UiSettings.screenWidth = sizes[i][0]
            UiSettings.screenHeight = sizes[i][1]
            checkFit("report image at " + sizes[i], report.region, report)
            // Only the main run's track, even beside a comparison run.
            var own = QtPositioning.rectangle(QtPositioning.coordinate(model.gpsLatMax, model.gpsLonMin),
                                              QtPositioning.coordinate(model.gpsLatMin, model.gpsLonMax))
            checkFit("report image's own track at " + sizes[i], own, report)
        }
    }
    function jolOpen() { return Jol.run.mainData.isOpen }

    // A colour laid over another with its own opacity, as the map's track is laid over the map.
    function over(top, below) {
        return Qt.rgba(top.a * top.r + (1 - top.a) * below.r, top.a * top.g + (1 - top.a) * below.g,
                       top.a * top.b + (1 - top.a) * below.b, 1)
    }
    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.04 && Math.abs(a.g - b.g) < 0.04 && Math.abs(a.b - b.b) < 0.04
    }
    // What is wrong with the track in a picture of the window: each position shows its
    // segment's colour over the map's background, never the bare background; a spot away from
    // the track shows the background. Judged are positions clear of the other segments (their
    // edges would blend in) and of the shown markers.
    function trackDrawingProblem(map, segments) {
        var markers = []
        var names = ["cursorMarker", "run1Marker", "run2Marker"]
        for (var i = 0; i < names.length; ++i) {
            var m = marker(names[i])
            if (m.visible)
                markers.push(map.fromCoordinate(m.coordinate, false))
        }
        var onMap = []
        for (i = 0; i < segments.length; ++i) {
            var path = segments[i].path.path
            var points = []
            for (var k = 0; k < path.length; ++k)
                points.push(map.fromCoordinate(path[k], false))
            onMap.push(points)
        }
        function near2(p, q, d) { return Math.abs(p.x - q.x) < d && Math.abs(p.y - q.y) < d }
        // The corner first, then the positions, where the window (its menu bar included) shows them.
        var inWindow = [map.mapToItem(null, 2, map.height - 3)]
        var judged = []
        for (i = 0; i < onMap.length; ++i) {
            for (k = 0; k < onMap[i].length; k += 3) {
                var p = onMap[i][k]
                var clear = !markers.some(function (q) { return near2(p, q, 14) })
                for (var j = 0; j < onMap.length && clear; ++j)
                    clear = j === i || !onMap[j].some(function (q) { return near2(p, q, 8) })
                if (!clear)
                    continue
                judged.push({ "segment": i, "position": k, "at": p })
                inWindow.push(map.mapToItem(null, p.x, p.y))
            }
        }
        if (judged.length < 10)
            return "only " + judged.length + " positions to judge"
        var picture = TestSupport.artifactDir + "/map-track-check.png"
        if (!TestSupport.grabWindow(window, picture))
            return "no picture of the window"
        var shown = TestSupport.pixelColours(picture, inWindow)
        var background = Palette.contentBackground
        if (!near(shown[0], background))
            return "the corner is " + shown[0] + ", not the background " + background
        for (i = 0; i < judged.length; ++i) {
            var wanted = over(segments[judged[i].segment].color, background)
            if (!near(shown[i + 1], wanted))
                return "position " + judged[i].position + " of segment " + judged[i].segment + " at "
                        + Math.round(judged[i].at.x) + "," + Math.round(judged[i].at.y) + " shows " + shown[i + 1]
                        + (near(shown[i + 1], background) ? " (the background)" : ", not " + wanted)
        }
        return ""
    }
    // The picture may be a frame behind: the message tells what the first look found.
    function checkDrawnTrack(what, map, segments) {
        var first = trackDrawingProblem(map, segments)
        if (first !== "")
            tryVerify(function () { return trackDrawingProblem(map, segments) === "" }, 10000, what + ": " + first)
    }

    // The track is seen where its positions lie, in its segments' colours, in the window's
    // renderer (here the software one, which draws no map polylines).
    function test_c_trackIsDrawn_data() {
        return [
            { tag: "no characteristic", characteristic: MapChars.None, from: 0, to: 1 },
            { tag: "GPS speed", characteristic: MapChars.GpsSpeed, from: 0, to: 1 },
            { tag: "GPS speed, a selection", characteristic: MapChars.GpsSpeed, from: 0.3, to: 0.6 },
            { tag: "brakes, a selection", characteristic: MapChars.Brakes, from: 0.1, to: 0.5 }
        ]
    }
    // A ridden loop: a track that turns, judged all along its bends.
    function openRide() {
        if (!rideOpen) {
            var path = TestSupport.writeRide(TestSupport.makeFolder("drawn track"), "Drawn track", { "seconds": 60 })
            verify(path !== "")
            finishedSpy.clear()
            Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
            finishedSpy.wait(60000)
            tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            rideOpen = true
        }
        tryVerify(function () { return gpsView.map !== null && gpsView.map.mapReady }, 30000)
    }
    function test_c_trackIsDrawn(data) {
        openRide()
        checkFit("before drawing")
        choose(data.characteristic)
        SelecMgr.selectionFromAxis = data.from
        SelecMgr.selectionToAxis = data.to
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        waitForSegments("trackSegment", chars.polylines)
        verify(chars.polylines.length > 0)
        checkDrawnTrack(data.tag, gpsView.map, chars.polylines)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        choose(MapChars.None)
    }

    // What the map shows is its state's picture, however it got there: after a part was selected
    // and then the whole run again, the picture is the one before, and that of the track painted
    // afresh in the same state and view, pixel for pixel (nothing kept from the part's colours).
    function test_d_selectionCycleLeavesNoStaleColours_data() {
        return [
            { tag: "no characteristic", characteristic: MapChars.None },
            { tag: "GPS speed", characteristic: MapChars.GpsSpeed },
            { tag: "brakes", characteristic: MapChars.Brakes }
        ]
    }
    function test_d_selectionCycleLeavesNoStaleColours(data) {
        openRide()
        var map = gpsView.map
        choose(data.characteristic)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The cursor stays put, so that only the track can differ.
        var spot = QtPositioning.coordinate(model.gpsLatMin, model.gpsLonMin)
        var at = map.mapToItem(null, 0, 0)
        var area = Qt.rect(Math.ceil(at.x), Math.ceil(at.y), Math.floor(map.width) - 1, Math.floor(map.height) - 1)
        // The digest of the window's pixels where the map lies; the grab renders the window as it
        // is, after the events queued before it. A named picture is kept among the artifacts.
        function picture(cursor, name) {
            cursor.coordinate = spot
            wait(20)
            var digest = TestSupport.windowAreaDigest(window, area,
                                                      name ? TestSupport.artifactDir + "/map-cycle-" + name + ".png" : "")
            verify(digest !== "")
            return digest
        }
        // A picture may be a frame behind: the one taken twice alike.
        function settled(cursor) {
            var last = picture(cursor), next = ""
            tryVerify(function () {
                next = picture(cursor)
                var same = next === last
                last = next
                return same
            }, 10000, "the map's picture settles")
            return next
        }
        var before = settled(marker("cursorMarker"))
        SelecMgr.selectionFromAxis = 0.3
        SelecMgr.selectionToAxis = 0.6
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return picture(marker("cursorMarker")) !== before }, 10000, "the part's colours are drawn")
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return picture(marker("cursorMarker")) === before }, 10000,
                  "the whole run's picture comes back")

        // The track painted afresh over the same map (two maps of one view may place it a
        // fraction of a pixel apart), the painting that went through the cycle hidden.
        var overlay = Fixture.byName(map, "trackOverlay")
        var fresh = Qt.createComponent("qrc:/SourceCode/QML/CustomControls/GPS/PaintedTrack.qml")
                .createObject(map, { "lineWidth": overlay.lineWidth, "track": chars.track, "z": overlay.z })
        verify(fresh)
        overlay.opacity = 0
        var made = settled(marker("cursorMarker"))
        picture(marker("cursorMarker"), "fresh")
        fresh.destroy()
        overlay.opacity = 1
        picture(marker("cursorMarker"), "after")
        choose(MapChars.None)
        compare(made, before, "the track painted afresh shows the picture of the one that went through the cycle")
    }

    // A locked-out run standing still: altitude and steepness are flat, each axis' limits one
    // value. Both axes are labelled around their value, at least three labels each, and both
    // traces are drawn across the middle of the plot (before, both axes were blank and no
    // trace was drawn).
    function test_e_flatRunAltitude() {
        var folder = TestSupport.makeFolder("flat altitude")
        var path = TestSupport.writeRunSpec(folder, "Locked out", "v3-mtb", { samples: 20000, signal: "constant",
                                                                              constant: 1000 })
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        UiLogic.mapAltPanelVisible = true
        var chart = panel.altitudeChart.chart
        compare(model.gpsAltMin, model.gpsAltMax)
        compare(model.steepnessMin, model.steepnessMax)
        tryVerify(function () { return chart.visible && !chart.dirty && chart.plotArea.height > 40 })
        var labels = chart.tickLabels()
        compare(labels.y.length, 2)
        for (var a = 0; a < 2; ++a) {
            verify(labels.y[a].length >= 3, JSON.stringify(labels.y))
            for (var k = 1; k < labels.y[a].length; ++k)
                verify(Number(labels.y[a][k]) > Number(labels.y[a][k - 1]), JSON.stringify(labels.y[a]))
        }
        verify(labels.x.length >= 3, JSON.stringify(labels.x))
        // The middle rows of the plot hold the traces' colours.
        var picturePath = TestSupport.artifactDir + "/altitude-flat-run.png"
        verify(TestSupport.rendered(window))
        verify(TestSupport.grabWindow(window, picturePath))
        var area = chart.plotArea
        var points = []
        for (var dy = -2; dy <= 2; ++dy)
            points.push(chart.mapToItem(null, area.x + area.width / 2, area.y + area.height / 2 + dy))
        var colours = TestSupport.pixelColours(picturePath, points)
        // Far from the plot's background, brighter than a grid line (a fifth of the axis colour).
        var background = TestSupport.pixelColours(picturePath, [chart.mapToItem(null, area.x + area.width / 2,
                                                                                   area.y + 3)])[0]
        var traced = colours.filter(function (c) {
            return Math.abs(c.r - background.r) + Math.abs(c.g - background.g) + Math.abs(c.b - background.b) > 0.8
        })
        verify(traced.length > 0, String(colours) + " at " + JSON.stringify(points) + " on " + String(background))
    }

    // The map fits the whole track below its controls when the run opens, when the window is
    // resized, after another view was shown and after the side bar was folded; in the
    // comparison view both tracks.
    function test_a_trackFitsTheMap() {
        var sideBar = Fixture.byName(page, "sideBar")
        sideBar.viewButton(JolViews.StackView).checked = true
        openRun("v3-mtb", 60000)
        tryVerify(function () { return gpsView.map !== null && gpsView.map.mapReady })
        checkFit("on open")
        shot("map-fit-open")
        window.width = 1366
        window.height = 768
        UiSettings.screenWidth = 1366
        UiSettings.screenHeight = 768
        checkFit("at 1366 x 768")
        window.width = 1920
        window.height = 1080
        UiSettings.screenWidth = 1920
        UiSettings.screenHeight = 1080
        checkFit("at 1920 x 1080")
        shot("map-fit-1920")
        sideBar.viewButton(JolViews.NotesView).checked = true
        tryVerify(function () { return !page.viewStack.busy && UiLogic.currentView === JolViews.NotesView })
        window.width = 1600
        window.height = 900
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        sideBar.viewButton(JolViews.StackView).checked = true
        tryVerify(function () { return !page.viewStack.busy && UiLogic.currentView === JolViews.StackView })
        UiLogic.mapAltPanelVisible = true
        checkFit("back from the notes view")
        UiSettings.leftBarCollapsed = true
        checkFit("with the side bar folded")
        UiSettings.leftBarCollapsed = false
        checkFit("with the side bar open")

        // Both tracks in the comparison view.
        var folder = TestSupport.makeFolder("map fit comparison")
        // Another track: the two do not cover the same ground.
        var path = TestSupport.writeRide(folder, "Elsewhere", { "seconds": 40, "trackSeed": 7 })
        verify(path !== "")
        compFinishedSpy.clear()
        Jol.run.comparData.controller.invokeRead(TestSupport.fileUrl(path))
        compFinishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.comparData.isOpen })
        UiLogic.isComparison = true
        var second = Jol.run.comparData.model
        var both = QtPositioning.rectangle(
                    QtPositioning.coordinate(Math.max(model.gpsLatMax, second.gpsLatMax),
                                             Math.min(model.gpsLonMin, second.gpsLonMin)),
                    QtPositioning.coordinate(Math.min(model.gpsLatMin, second.gpsLatMin),
                                             Math.max(model.gpsLonMax, second.gpsLonMax)))
        checkFit("both runs", both)
        shot("map-fit-comparison")
        UiLogic.isComparison = false
        checkFit("main run again")
    }
}
