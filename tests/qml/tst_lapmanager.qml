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
                        "Split lines are empty, and there's no start line nor end line"]
        // (Each timing run, opened after a bike ride or not.)
        var timingRun = /^Suspension [12]: maximum travel [0-9]+ mm, sensor length 0 mm; travel not computed$/
        compare(TestSupport.warnings().filter(function (w) { return expected.indexOf(w) < 0 && !timingRun.test(w) }), [])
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

    // Opens a generated bike ride of `seconds` on a loop of `trackLength` metres (a ride shorter
    // than its loop passes every place once).
    function openRide(name, options) {
        var folder = TestSupport.makeFolder("lap rides")
        var path = TestSupport.writeRide(folder, name, options)
        verify(path !== "", name)
        openPath(path)
        return path
    }
    function openPath(path) {
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        waitForRendering(window.contentItem)
    }
    function stackView() {
        return Fixture.byName(page, "stackView")
    }

    // Every chart of the main window shows the run over a window of its time, and every panel
    // the figures of that window: the stacked charts, their travel figures and the altitude.
    function verifyChartsWhole(context) {
        verify(SelecMgr.selectionFromAxis < SelecMgr.selectionToAxis,
               context + ": window " + SelecMgr.selectionFromAxis + " to " + SelecMgr.selectionToAxis)
        var view = stackView()
        var shown = 0
        for (var n = 1; n <= 32; ++n) {
            var r = view.rows.itemAt(n - 1)
            if (!r || !r.visible)
                continue
            var c = view.chartAt(n - 1)
            var where = context + ", row " + n + " " + r.panel.title
            verify(c.chart.xMax > c.chart.xMin, where + ": x from " + c.chart.xMin + " to " + c.chart.xMax)
            c.series.forEach(function (s) {
                verify(s.selectedRangeEnd > s.selectedRangeStart,
                       where + ": samples " + s.selectedRangeStart + " to " + s.selectedRangeEnd)
            })
            if (r.valueSeries) {
                compare(r.panel.leftColText, UiSettings.fixed(r.valueSeries.avgValueInRange, 1), where)
                compare(r.panel.rightColText, UiSettings.fixed(r.valueSeries.maxValueInRange, 1), where)
            }
            ++shown
        }
        verify(shown >= 3, context + ": " + shown + " rows")
        // The ride's travel and speed are figures of the ride, not 0.0.
        verify(Jol.run.mainData.model.susp1CompressionAvg > 0, context + ": fork travel")
        var altitude = Fixture.byName(page, "altitudeChart")
        verify(altitude.xMax > altitude.xMin, context + ": altitude from " + altitude.xMin + " to " + altitude.xMax)
        var trace = Fixture.byName(page, "altitudeSeries")
        verify(trace.selectedRangeEnd > trace.selectedRangeStart,
               context + ": altitude samples " + trace.selectedRangeStart + " to " + trace.selectedRangeEnd)
    }

    // What the lap button, the strip, the table and the map show of laps: nothing.
    function verifyNoLaps(context) {
        compare(finder.active, false, context)
        compare(Fixture.byName(page, "lapButton").checked, false, context + ": lap button")
        compare(button("applyButton").checked, false, context + ": Apply")
        compare(button("saveButton").enabled, false, context + ": Save")
        compare(button("unsetButton").enabled, false, context + ": Unset")
        var strip = Fixture.byName(stackView(), "lapStrip")
        compare(strip.visible, false, context + ": strip")
        compare([finder.lapsModel.length, finder.splitsModel.length], [0, 0], context + ": bands")
        compare(popup.isSplitsOfLapMode, false, context)
        var list = item("lapTableList")
        for (var i = 0; i < list.count; ++i) {
            var row = list.itemAtIndex(i)
            if (row)
                compare([row.lapText, row.timeText, row.distanceText], ["", "", ""], context + ": table row " + i)
        }
    }
    // No line of the lap manager's map is drawn anywhere.
    function verifyNoLines(context) {
        var map = lapsView.map
        var names = ["startCheckpoint", "finishCheckpoint"]
        for (var i = 0; i < names.length; ++i) {
            var checkpoint = Fixture.byName(map, names[i])
            compare([checkpoint.edge1Point.latitude, checkpoint.edge1Point.longitude,
                     checkpoint.edge2Point.latitude, checkpoint.edge2Point.longitude], [0, 0, 0, 0], context + ": " + names[i])
        }
        for (i = 0; i < 10; ++i) {
            compare([lapsView.splitEdges1[i].latitude, lapsView.splitEdges1[i].longitude,
                     lapsView.splitEdges2[i].latitude, lapsView.splitEdges2[i].longitude], [0, 0, 0, 0],
                    context + ": split " + i)
        }
        compare(lapsView.splitCounter, 0, context)
        compare(map.drawnLines.length, 0, context + ": lines painted")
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

    // Closed laps from a start line and a split drawn with the mouse on a ride round a loop; a
    // lap's row shows its splits. The tests after it work on this ride.
    function test_3_closedLapsDrawn() {
        openRide("loop-ride", { "seconds": 80, "rate": 500, "trackLength": 100, "trackSeed": 20 })
        lapsView.map.zoomLevel = 18
        mouseClick(item("closeLapButton"))
        selectTool("toolStartFinish")
        var p = drawAcross(lineTime)
        var c1 = coordinateAt(p.x + 20 * p.nx, p.y + 20 * p.ny)
        fuzzyCompare(finder.startP1.x, c1.latitude, onePixel())
        fuzzyCompare(finder.startP1.y, c1.longitude, onePixel())
        compare(Fixture.byName(lapsView.map, "startCheckpoint").edge1Point.latitude, finder.startP1.x)
        selectTool("toolSplits")
        drawAcross(lineTime + 10)
        compare(lapsView.splitCounter, 1)
        verify(finder.splitPointP1(0).latitude !== 0)

        mouseClick(button("applyButton"))
        compare(finder.active, true)
        compare(button("applyButton").checked, true)
        compare(popup.lapsApplied, true)
        compare(button("saveButton").enabled, true)
        compare(button("unsetButton").enabled, true)

        // Two laps or more of the 100 m loop, each of its length.
        var rows = popup.tableRows
        compare(rows, finder.laps)
        verify(rows.length >= 2, rows.length + " laps")
        for (var i = 0; i < rows.length; ++i) {
            compare(rows[i]["LAP"], i + 1)
            verify(rows[i]["TIME"] > 10 && Math.abs(rows[i]["DISTANCE"] - 100) < 5, JSON.stringify(rows[i]))
        }
        var list = item("lapTableList")
        tryVerify(function () { return list.count === rows.length })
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
        // The split, then the lap time.
        compare(finder.splits.length, 2)
        verify(finder.splits[0]["TIME"] > 0 && finder.splits[0]["TIME"] < rows[0]["TIME"], JSON.stringify(finder.splits))
        compare(finder.splits[1]["TIME"], rows[0]["TIME"])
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

        // A leading placeholder row is collapsed; a row without a lap number opens nothing; a
        // split not crossed reads "-".
        finder.laps = [{ "LAP": "", "TIME": "" }, { "LAP": 1, "TIME": 61.25, "DISTANCE": 498.5 },
                       { "LAP": 2, "TIME": "-", "DISTANCE": "-" }, { "LAP": "", "TIME": "" }]
        tryVerify(function () { return list.count === 4 })
        compare(list.itemAtIndex(0).height, 0)
        verify(list.itemAtIndex(1).height > 0)
        compare([list.itemAtIndex(2).timeText, list.itemAtIndex(2).distanceText], ["-", "-"])
        mouseClick(list.itemAtIndex(3))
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

    // Lines drawn on the lap manager's map are drawn whole, where they are: each painted from
    // end to end in its colour, in the renderer of the window (the software one draws no map
    // polylines).
    function test_9a_linesArePaintedWhole() {
        finder.startP1 = finder.startP2 = finder.endP1 = finder.endP2 = Qt.point(0, 0)
        selectTool("toolStart")
        var p = drawAcross(lineTime)
        waitForRendering(window.contentItem)
        var map = lapsView.map
        compare(map.drawnLines.length, 1)
        compare(map.drawnLines[0].color, Palette.lapStart)
        var a = map.fromCoordinate(lapsView.startEdge1, false)
        var b = map.fromCoordinate(lapsView.startEdge2, false)
        // Between the end dots (10 px radius), off the track (4 px wide).
        var points = []
        for (var f = 0.3; f < 0.45; f += 0.1)
            points.push(map.mapToItem(null, a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)))
        var picture = TestSupport.artifactDir + "/lap-map-start-line.png"
        function near(c, d) {
            return Math.abs(c.r - d.r) < 0.04 && Math.abs(c.g - d.g) < 0.04 && Math.abs(c.b - d.b) < 0.04
        }
        verify(TestSupport.rendered(window))
        verify(TestSupport.grabWindow(window, picture))
        var colours = TestSupport.pixelColours(picture, points)
        compare(colours.length, points.length)
        for (var i = 0; i < colours.length; ++i)
            verify(near(colours[i], Palette.lapStart), "between the start line's ends: " + colours[i] + ", not " + Palette.lapStart)
    }

    // An open lap whose finish is crossed before its start is no lap: the user is told, nothing
    // is applied, and every chart keeps its data and figures, after "Unset splits" too.
    function test_9b_reversedOpenLapLeavesTheChartsWhole() {
        openRide("reversed-ride", { "seconds": 40, "rate": 500, "trackLength": 3000, "trackSeed": 21 })
        popup.open()
        tryVerify(function () { return popup.opened && lapsView.map && lapsView.map.mapReady })
        lapsView.map.zoomLevel = 18
        verifyChartsWhole("before")
        selectTool("toolStart")
        drawAcross(30)
        selectTool("toolFinish")
        drawAcross(10)
        var told = TestSupport.messages().length
        mouseClick(button("applyButton"))
        tryCompare(SelecMgr, "_figuresPending", false)
        verifyChartsWhole("after Apply")
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
        compare(TestSupport.messages().slice(told),
                ["No lap was found: the track does not cross the finish line after the start line."])
        compare(finder.active, false)
        compare(button("applyButton").checked, false)
        compare(button("saveButton").enabled, false)
        // Nothing negative in any table.
        var rows = finder.laps.concat(finder.splits, finder.deltaSplits)
        for (var i = 0; i < rows.length; ++i)
            verify(!(rows[i]["TIME"] < 0) && !(rows[i]["DISTANCE"] < 0), JSON.stringify(rows[i]))
        mouseClick(button("unsetButton"))
        tryCompare(SelecMgr, "_figuresPending", false)
        verifyChartsWhole("after Unset splits")

        // Drawn in riding order, the lap is the selection, its figures over it.
        selectTool("toolStart")
        drawAcross(10)
        selectTool("toolFinish")
        drawAcross(30)
        mouseClick(button("applyButton"))
        compare(finder.active, true)
        var lap = finder.startFinishTime
        fuzzyCompare(lap.y - lap.x, 20, 1)
        tryCompare(SelecMgr, "_figuresPending", false)
        verifyChartsWhole("the lap applied")
        mouseClick(button("unsetButton"))
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        popup.close()
    }

    // The lap strip shows its times in the lap table's format.
    function test_9c_stripTimesInTheTableFormat() {
        openRide("strip-ride", { "seconds": 40, "rate": 500, "trackLength": 3000, "trackSeed": 22 })
        popup.open()
        tryVerify(function () { return popup.opened && lapsView.map && lapsView.map.mapReady })
        lapsView.map.zoomLevel = 18
        selectTool("toolStart")
        drawAcross(8)
        selectTool("toolSplits")
        drawAcross(18)
        selectTool("toolFinish")
        drawAcross(30)
        mouseClick(button("applyButton"))
        compare(finder.active, true)
        popup.close()
        tryCompare(popup, "visible", false)
        var strip = Fixture.byName(stackView(), "lapStrip")
        tryVerify(function () { return strip.visible })
        var blocks = []
        Fixture.walk(strip, function (o) { if (o.objectName === "splitBlock") blocks.push(o); return false })
        compare(blocks.length, 2)
        for (var i = 0; i < blocks.length; ++i) {
            verify(/^\d\d:\d\d:\d\d\.\d\d\d$/.test(blocks[i].text), blocks[i].text)
            compare(blocks[i].text, CppUiLogic.formattedTimeFromSecs(blocks[i].entry.splitTime))
        }
        // The whole lap reads as the table's last row.
        compare(blocks[1].text, popup.cellText(finder.splits[finder.splits.length - 1], "TIME"))
        finder.active = false
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // A closed lap crossed once times no lap: the user is told so, and nothing shows as applied.
    function test_9d_closedLapWithOneCrossing() {
        openRide("one-crossing", { "seconds": 40, "rate": 500, "trackLength": 3000, "trackSeed": 23 })
        popup.open()
        tryVerify(function () { return popup.opened && lapsView.map && lapsView.map.mapReady })
        lapsView.map.zoomLevel = 18
        mouseClick(item("closeLapButton"))
        selectTool("toolStartFinish")
        drawAcross(20)
        var told = TestSupport.messages().length
        mouseClick(button("applyButton"))
        verifyNoLaps("one crossing")
        compare(TestSupport.messages().slice(told),
                ["No complete lap was found: the track crosses the start/finish line only once."])
        compare(popup.tableRows.length, 0)
        popup.close()
    }

    // Laps applied and saved on one run: the run opened next, another one or the same again,
    // holds nothing of them on the lap button, the strip, the table or the map.
    function test_9e_anotherRunHoldsNothingOfTheLaps_data() {
        return [ { tag: "another run", again: false }, { tag: "the same run again", again: true } ]
    }
    function test_9e_anotherRunHoldsNothingOfTheLaps(data) {
        var first = openRide("laps-ride", { "seconds": 70, "rate": 500, "trackLength": 150, "trackSeed": 24 })
        popup.open()
        tryVerify(function () { return popup.opened && lapsView.map && lapsView.map.mapReady })
        lapsView.map.zoomLevel = 18
        mouseClick(item("closeLapButton"))
        selectTool("toolStartFinish")
        drawAcross(10)
        selectTool("toolSplits")
        drawAcross(15)
        mouseClick(button("applyButton"))
        compare(finder.active, true)
        verify(finder.size >= 2, "laps: " + (finder.size - 1))
        var list = item("lapTableList")
        tryVerify(function () { return list.count > 0 && list.itemAtIndex(0) })
        mouseClick(list.itemAtIndex(0))
        compare(popup.isSplitsOfLapMode, true)

        var saved = TestSupport.makeFolder("lap files") + "/laps-" + data.tag.replace(/ /g, "-") + ".jolLap"
        TestSupport.expectSavePath(saved)
        mouseClick(button("saveButton"))
        verify(TestSupport.promptsAnswered())
        verify(TestSupport.readText(saved).indexOf("CLOSEDLAP") >= 0)
        // Saving leaves the laps applied, and the button and the strip say so alike, when the
        // manager is opened again with the button too.
        var lapButton = Fixture.byName(page, "lapButton")
        for (var round = 0; round < 2; ++round) {
            compare(finder.active, true)
            compare(lapButton.checked, true, "round " + round)
            popup.close()
            tryCompare(popup, "visible", false)
            tryVerify(function () { return Fixture.byName(stackView(), "lapStrip").visible })
            compare(lapButton.checked, true, "round " + round)
            mouseClick(lapButton)
            tryVerify(function () { return popup.opened })
        }
        popup.close()
        tryCompare(popup, "visible", false)

        if (data.again)
            openPath(first)
        else
            openRide("other-ride", { "seconds": 50, "rate": 500, "trackLength": 140, "trackSeed": 25, "runSeed": 25 })
        compare(lapButton.checked, false)
        mouseClick(lapButton)
        tryVerify(function () { return popup.opened })
        waitForRendering(window.contentItem)
        verifyNoLaps(data.tag)
        verifyNoLines(data.tag)
        compare(popup.tableRows, finder.laps)
        popup.close()
    }
}
