import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import QtPositioning 5.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The lap manager pop-up of the real main window on a generated timing-device run: lines drawn
// with the mouse on its map reach the lap finder, "Apply" sets the open lap as the selection,
// a lap's row shows its splits, and the buttons follow the finder's state.
TestCase {
    id: testCase
    name: "LapManager"
    when: windowShown

    property var window: null
    property var page: null
    property var popup: null
    property var lapsView: null
    // Where the lines are drawn: well into the loop, and half a minute later.
    readonly property real lineTime: 20
    readonly property QtObject finder: Jol.run.lapFinder
    readonly property QtObject model: Jol.run.mainData.model

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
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
        popup = Fixture.byName(page, "lapManager")
        verify(popup)
        lapsView = popup.lapsMapView
        verify(lapsView)

        // A generated timing-device run of 100 s.
        var folder = TestSupport.makeFolder("lap runs")
        var path = TestSupport.writeRun(folder, "timing-laps", "chr-v11", 100 * 1000)
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        popup.open()
        tryVerify(function () { return popup.opened && lapsView.map && lapsView.map.mapReady })
        // Lines are drawn close up, a few metres across the track.
        lapsView.map.zoomLevel = 18
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        popup.close()
        // The timing run has no suspension, and "Apply" without lines is refused.
        var expected = ["This plugin does not support propagateSizeHints()",
                        "Suspension 1: maximum travel 0 mm, sensor length 0 mm; travel not computed",
                        "Suspension 2: maximum travel 0 mm, sensor length 0 mm; travel not computed",
                        "Split lines are empty, and there's no start line nor end line"]
        compare(TestSupport.warnings().filter(function (w) { return expected.indexOf(w) < 0 }), [])
        window.destroy()
    }

    function init() {
        finder.active = false
        finder.isOpenLap = true
        popup.deleteSplits()
        popup.isSplitsOfLapMode = false
        popup.useDeltaTime = false
        lapsView.mapTool = lapsView.navigation
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        CppUiLogic.deviceType = DeviceType.Zuroza
    }

    function item(name) {
        return Fixture.byName(popup.contentItem, name)
    }
    function button(name) {
        return item(name)
    }
    function drawingArea() {
        return Fixture.byName(lapsView.map, "drawingArea")
    }

    // The map pixel of the track at a time: the middle of the chord between the positions a
    // second before and after, with the chord's direction.
    function trackAt(time) {
        var a = model.getGpsPositionAtTime(time - 1)
        var b = model.getGpsPositionAtTime(time + 1)
        lapsView.map.center = QtPositioning.coordinate((a.y + b.y) / 2, (a.x + b.x) / 2)
        var pa = lapsView.map.fromCoordinate(QtPositioning.coordinate(a.y, a.x), false)
        var pb = lapsView.map.fromCoordinate(QtPositioning.coordinate(b.y, b.x), false)
        var dx = pb.x - pa.x, dy = pb.y - pa.y
        var length = Math.sqrt(dx * dx + dy * dy)
        verify(length > 0, "the track moves at " + time)
        return { "x": (pa.x + pb.x) / 2, "y": (pa.y + pb.y) / 2, "nx": -dy / length, "ny": dx / length }
    }
    // Draws a line with the mouse from one pixel to another with the current tool.
    function drawLine(x1, y1, x2, y2) {
        // Mouse events land on whole pixels.
        x1 = Math.round(x1); y1 = Math.round(y1); x2 = Math.round(x2); y2 = Math.round(y2)
        var area = drawingArea()
        verify(area.enabled)
        mousePress(area, x1, y1)
        mouseMove(area, (x1 + x2) / 2, (y1 + y2) / 2, -1, Qt.LeftButton)
        mouseMove(area, x2, y2, -1, Qt.LeftButton)
        mouseRelease(area, x2, y2)
    }
    // A line of 40 pixels across the track at a time.
    function drawAcross(time) {
        var p = trackAt(time)
        drawLine(p.x + 20 * p.nx, p.y + 20 * p.ny, p.x - 20 * p.nx, p.y - 20 * p.ny)
        return p
    }
    function coordinateAt(x, y) {
        return lapsView.map.toCoordinate(Qt.point(Math.round(x), Math.round(y)), false)
    }
    // Degrees of one pixel or so: a press lands on the pixel the window rounds to.
    function onePixel() {
        var a = coordinateAt(100, 100), b = coordinateAt(102, 102)
        return Math.max(Math.abs(b.latitude - a.latitude), Math.abs(b.longitude - a.longitude))
    }
    function selectTool(name) {
        var tool = item(name)
        verify(tool && tool.visible, name)
        mouseClick(tool)
    }

    function test_1_layout() {
        compare(popup.title, "Lap manager")
        compare(popup.width, Math.max(0.75 * UiSettings.screenWidth, 900))
        compare(lapsView.map.plugin.name, "itemsoverlay")
        compare(lapsView.map.copyrightsVisible, false)
        // The track: every GPS position, rebuilt when the whole run is selected.
        var track = Fixture.byName(lapsView.map, "lapTrack")
        compare(track.pathLength(), model.getColumnLimit(DataFields.Latitude))
        compare(track.line.width, 4)
        compare(track.line.color, Palette.accent)
        var first = model.getGpsCoordinatesAt(0)
        compare(track.coordinateAt(0).latitude, first.x)
        // A partial selection leaves it alone.
        SelecMgr.selectionFromAxis = 0.5
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(track.pathLength(), model.getColumnLimit(DataFields.Latitude))

        mouseClick(item("closeLapButton"))
        compare(finder.isOpenLap, false)
        compare([item("toolStartFinish").visible, item("toolStart").visible, item("toolFinish").visible],
                [true, false, false])
        compare(item("lapColumnTitle").text, "Laps")
        compare(item("unsetButton").text, "Unset laps")
        mouseClick(item("openLapButton"))
        compare(finder.isOpenLap, true)
        compare([item("toolStartFinish").visible, item("toolStart").visible, item("toolFinish").visible],
                [false, true, true])
        compare(item("lapColumnTitle").text, "Splits")
        compare(item("unsetButton").text, "Unset splits")
        // Drawing only with a drawing tool.
        compare(drawingArea().enabled, false)
        compare(lapsView.map.gesture.enabled, true)
        selectTool("toolSplits")
        compare(drawingArea().enabled, true)
        compare(lapsView.map.gesture.enabled, false)

        // The timing device's trigger laps.
        var triggerList = item("triggerTimeList")
        compare(triggerList.visible, Jol.run.mainData.header.headerData.externalTrigger)
    }

    function test_2_applyWithoutLines() {
        mouseClick(button("applyButton"))
        compare(finder.active, false)
        compare(button("applyButton").checked, false)
        compare(popup.lapsApplied, false)
        compare(button("saveButton").enabled, false)
        compare(button("unsetButton").enabled, false)
    }

    // Closed laps from a start line and a split drawn with the mouse; a lap's row shows its
    // splits.
    function test_3_closedLapsDrawn() {
        mouseClick(item("closeLapButton"))
        selectTool("toolStartFinish")
        var p = drawAcross(lineTime)
        var c1 = coordinateAt(p.x + 20 * p.nx, p.y + 20 * p.ny)
        fuzzyCompare(finder.startP1.x, c1.latitude, onePixel())
        fuzzyCompare(finder.startP1.y, c1.longitude, onePixel())
        compare(Fixture.byName(lapsView.map, "startCheckpoint").edge1Point.latitude, finder.startP1.x)
        selectTool("toolSplits")
        drawAcross(lineTime + 30)
        compare(lapsView.splitCounter, 1)
        verify(finder.splitPointP1(0).latitude !== 0)

        mouseClick(button("applyButton"))
        compare(finder.active, true)
        compare(button("applyButton").checked, true)
        compare(popup.lapsApplied, true)
        compare(button("saveButton").enabled, true)
        compare(button("unsetButton").enabled, true)

        // The generated track runs out and back rather than round a loop: the table is fed
        // the laps a loop would give, with a leading placeholder.
        finder.laps = [{ "LAP": 1, "TIME": 61.25, "DISTANCE": 498.5 }, { "LAP": 2, "TIME": 60.5, "DISTANCE": 501 },
                       { "LAP": "", "TIME": "" }]
        var rows = popup.tableRows
        compare(rows, finder.laps)
        var list = item("lapTableList")
        tryVerify(function () { return list.count === rows.length })
        compare(list.itemAtIndex(2).timeText, "")
        compare(list.itemAtIndex(2).distanceText, "")
        var firstLap = list.itemAtIndex(0)
        compare(firstLap.lapText, "1")
        compare(firstLap.timeText, CppUiLogic.formattedTimeFromSecs(rows[0]["TIME"]))
        compare(firstLap.distanceText, String(rows[0]["DISTANCE"]))
        mouseClick(firstLap)
        compare(popup.isSplitsOfLapMode, true)
        compare(popup.lapNbr, 1)
        compare(item("lapBackText").text, "Lap : 1")
        compare(item("lapColumnTitle").text, "Splits")
        compare(popup.tableRows, finder.splits)
        mouseClick(item("deltaTimeToggle"))
        compare(popup.useDeltaTime, true)
        compare(popup.tableRows, finder.deltaSplits)
        popup.useDeltaTime = false
        // Away from the toggle, so its tooltip is gone.
        mouseMove(item("lapsMapView"), 5, 5)
        tryVerify(function () {
            mouseClick(item("lapBackBar"))
            return !popup.isSplitsOfLapMode
        })
        compare(popup.isSplitsOfLapMode, false)
        compare(popup.tableRows, finder.laps)
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/lap-manager-closed.png"))

        // A leading placeholder row is collapsed; a row without a lap number opens nothing.
        finder.laps = [{ "LAP": "", "TIME": "" }, { "LAP": 1, "TIME": 61.25, "DISTANCE": 498.5 }, { "LAP": "", "TIME": "" }]
        tryVerify(function () { return list.count === 3 })
        compare(list.itemAtIndex(0).height, 0)
        verify(list.itemAtIndex(1).height > 0)
        mouseClick(list.itemAtIndex(2))
        compare(popup.isSplitsOfLapMode, false)

        mouseClick(button("unsetButton"))
        compare(finder.active, false)
        // Delete splits disables Save until the next Apply.
        mouseClick(button("deleteSplitsButton"))
        compare(button("saveButton").enabled, false)
        compare(lapsView.splitCounter, 0)
        compare(lapsView.splitEdges1[0].latitude, 0)
    }

    // A split whose first end is the previous split's first end still reaches its slot.
    function test_4_splitSharingFirstEnd() {
        selectTool("toolSplits")
        var p = trackAt(lineTime + 30)
        var x = p.x + 20 * p.nx, y = p.y + 20 * p.ny
        drawLine(x, y, p.x - 20 * p.nx, p.y - 20 * p.ny)
        drawLine(x, y, p.x - 30 * p.nx, p.y - 30 * p.ny)
        compare(lapsView.splitCounter, 2)
        var shared = coordinateAt(x, y)
        fuzzyCompare(finder.splitPointP1(0).latitude, shared.latitude, onePixel())
        // Both presses on the same pixel: the second slot gets the very same first end.
        compare(finder.splitPointP1(1).latitude, finder.splitPointP1(0).latitude)
        compare(finder.splitPointP1(1).longitude, finder.splitPointP1(0).longitude)
        var end = coordinateAt(p.x - 30 * p.nx, p.y - 30 * p.ny)
        fuzzyCompare(finder.splitPointP2(1).latitude, end.latitude, onePixel())
        compare(lapsView.splitEdges1[1].latitude, finder.splitPointP1(0).latitude)
        // The eleventh split replaces the first.
        lapsView.splitCounter = 9
        drawLine(x + 5, y, x + 25, y)
        compare(lapsView.splitCounter, 0)
    }

    // An open lap becomes the selection; with equal first points of start and finish, the
    // selection stays.
    function test_5_openLapSelection() {
        selectTool("toolStart")
        drawAcross(lineTime)
        selectTool("toolFinish")
        drawAcross(lineTime + 30)
        mouseClick(button("applyButton"))
        compare(finder.active, true)
        var r = model.timeTo - model.timeFrom
        var lap = finder.startFinishTime
        verify(lap.y > lap.x)
        // Shown with the figures over it.
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(SelecMgr.selectionFromAxis, Math.min(1, Math.max(0, (lap.x - model.timeFrom) / r)))
        compare(SelecMgr.selectionToAxis, Math.min(1, Math.max(0, (lap.y - model.timeFrom) / r)))
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/lap-manager-open.png"))

        // Switching to closed laps hides the finish line and keeps its ends.
        var end = finder.endP1
        mouseClick(item("closeLapButton"))
        compare(Fixture.byName(lapsView.map, "finishCheckpoint").visible, false)
        compare(finder.endP1, end)
        mouseClick(item("openLapButton"))

        // A run without a time span keeps its selection.
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        var savedTo = model.timeTo
        model.timeTo = model.timeFrom
        mouseClick(button("applyButton"))
        compare(finder.active, true)
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
        // Nor is another window asked for.
        compare([CppUiLogic.selectionFromAxis, CppUiLogic.selectionToAxis], [0, 1])
        model.timeTo = savedTo

        finder.endP1 = finder.startP1
        mouseClick(button("applyButton"))
        compare(SelecMgr.selectionFromAxis, 0)
        compare(SelecMgr.selectionToAxis, 1)
        compare([CppUiLogic.selectionFromAxis, CppUiLogic.selectionToAxis], [0, 1])
    }

    // The track is seen on the lap map in the window's renderer (here the software one, which
    // draws no map polylines): each judged GPS position shows the track's colour, and a spot
    // well beside the track the map's background.
    function test_6_trackIsPainted_data() {
        return [
            { tag: "early", time: 12 },
            { tag: "middle", time: 40 },
            { tag: "late", time: 75 }
        ]
    }
    function test_6_trackIsPainted(data) {
        var map = lapsView.map
        var beside = trackAt(data.time)
        var at = model.getGpsPositionAtTime(data.time)
        var position = QtPositioning.coordinate(at.y, at.x)
        map.center = position
        var onMap = map.fromCoordinate(position, false)
        var points = [map.mapToItem(null, onMap.x, onMap.y),
                      map.mapToItem(null, onMap.x + 25 * beside.nx, onMap.y + 25 * beside.ny)]
        var picture = TestSupport.artifactDir + "/lap-map-track-" + data.tag + ".png"
        function near(a, b) {
            return Math.abs(a.r - b.r) < 0.04 && Math.abs(a.g - b.g) < 0.04 && Math.abs(a.b - b.b) < 0.04
        }
        // The grab renders the window as it is, after the events queued before it.
        function shown() {
            wait(20)
            if (!TestSupport.grabWindow(window, picture))
                return []
            return TestSupport.pixelColours(picture, points)
        }
        // The picture may be a frame behind the map's move.
        tryVerify(function () { var c = shown(); return c.length === 2 && near(c[0], Palette.accent) }, 10000,
                  "the track's colour at the position of " + data.time + " s")
        var colours = shown()
        verify(near(colours[1], map.color), "beside the track: " + colours[1] + ", not " + map.color)
    }

    // The track follows the run on screen: a run opened while the pop-up is closed leaves the
    // path as it was (it is built for nobody), and showing the pop-up builds the new run's.
    function test_7_trackFollowsRunOpenedWhileClosed() {
        popup.close()
        tryCompare(popup, "visible", false)
        var before = lapsView.trackPath.size()
        compare(before, model.getColumnLimit(DataFields.Latitude))

        var folder = TestSupport.makeFolder("lap runs shorter")
        var path = TestSupport.writeRun(folder, "timing-short", "chr-v11", 60 * 1000)
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var count = model.getColumnLimit(DataFields.Latitude)
        verify(count > 0 && count !== before, count + " positions against " + before)
        compare(lapsView.trackPath.size(), before)

        popup.open()
        tryVerify(function () { return popup.opened })
        compare(lapsView.trackPath.size(), count)
        var track = Fixture.byName(lapsView.map, "lapTrack")
        compare(track.pathLength(), count)
        var judged = [0, Math.floor(count / 2), count - 1]
        for (var i = 0; i < judged.length; ++i) {
            var k = judged[i]
            var expected = model.getGpsCoordinatesAt(k)
            compare(lapsView.trackPath.coordinateAt(k).latitude, expected.x, "position " + k)
            compare(lapsView.trackPath.coordinateAt(k).longitude, expected.y, "position " + k)
        }
    }

    // The map tools' tips stay inside the window, whatever its size: at the top of the map a
    // tip that would go above the window goes below its button instead.
    function test_8_toolTipsInsideTheWindow_data() {
        return [ { tag: "1366x768", width: 1366, height: 768 }, { tag: "1920x1080", width: 1920, height: 1080 } ]
    }
    function test_8_toolTipsInsideTheWindow(data) {
        window.width = data.width
        window.height = data.height
        waitForRendering(window.contentItem)
        var names = ["toolStartFinish", "toolSplits", "toolNavigate"]
        for (var i = 0; i < names.length; ++i) {
            var tool = Fixture.byName(lapsView, names[i])
            verify(tool, names[i])
            if (!tool.visible)
                continue
            var tip = Fixture.walk(tool, function (o) { return o.delay !== undefined && o.timeout !== undefined })
            verify(tip, names[i] + " tip")
            mouseMove(tool, tool.width / 2, tool.height / 2)
            tryVerify(function () { return tip.opened }, 5000, names[i] + " tip shows")
            var topLeft = tip.background.mapToItem(null, 0, 0)
            var bottomRight = tip.background.mapToItem(null, tip.background.width, tip.background.height)
            verify(topLeft.y >= 0 && topLeft.x >= 0, names[i] + " tip at " + topLeft.x + "," + topLeft.y)
            verify(bottomRight.y <= window.height && bottomRight.x <= window.width,
                   names[i] + " tip ends at " + bottomRight.x + "," + bottomRight.y)
            mouseMove(window.contentItem, 2, window.height - 2)
            tryVerify(function () { return !tip.visible })
        }
        TestSupport.grabWindow(window, TestSupport.artifactDir + "/lapmanager-tools-" + data.tag + ".png")
        window.width = 1600
        window.height = 900
    }
}
