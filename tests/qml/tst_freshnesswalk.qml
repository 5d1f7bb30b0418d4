import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// One open run on every screen. Run A and run B differ in every value a view shows (header,
// notes, rider, figures). A is opened and every view, the selection preview, the side panel,
// the tuning advice and the report pages are shown; then B is opened, in each of the ways a
// row names, and every text of the same places is read: none shows a text that only A shows.
// What only A shows is what A's walk read and B's walk in a window that never saw A did not.
TestCase {
    id: testCase
    name: "FreshnessWalk"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var browser: null
    property string runsFolder: ""
    property string pathA: ""
    property string pathB: ""
    // The texts B shows in a window that never held another run.
    property var textsOfBAlone: ({})
    readonly property QtObject exporter: Jol.run.exportReport

    readonly property var rideA: ({
        seconds: 6, rate: 1000, trackSeed: 3, runSeed: 5, runMode: "MTB",
        serial: 71111, firmware: 3.4, hardware: 3.0, deviceName: "Unit Alpha", userName: "Owner Alpha",
        start: "2025-03-11T09:12:44.125Z",
        notes: {
            riderName: "Rider Anna Alpha", riderWeight: "61", location: "Alpha Ridge", trailName: "Alpha Trail",
            terrainType: "Alpha Loam", weather: "Alpha Mist", runScore: "3", model: "Alpha Bike 27", size: "S",
            brakesModel: "Alpha Brakes", brakesPads: "Alpha Pads", notes: "Alpha notes text",
            stemLength: 35, stemSpacers: 5, handlebarLength: 760, handlebarRise: 15,
            forkTravel: 150, shockTravel: 60, rearWheelTravel: 140, sectionText: "Alpha part"
        }
    })
    readonly property var rideB: ({
        seconds: 8, rate: 500, trackSeed: 9, runSeed: 2, runMode: "MX",
        serial: 82222, firmware: 3.6, hardware: 3.1, deviceName: "Unit Beta", userName: "Owner Beta",
        start: "2026-08-23T16:47:05.500Z",
        notes: {
            riderName: "Rider Bruno Beta", riderWeight: "88", location: "Beta Valley", trailName: "Beta Trail",
            terrainType: "Beta Sand", weather: "Beta Rain", runScore: "7", model: "Beta Bike 29", size: "XL",
            brakesModel: "Beta Brakes", brakesPads: "Beta Pads", notes: "Beta notes text",
            stemLength: 50, stemSpacers: 15, handlebarLength: 800, handlebarRise: 30,
            forkTravel: 170, shockTravel: 70, rearWheelTravel: 160, sectionText: "Beta part"
        }
    })
    // What A's notes are edited to before B is opened.
    readonly property string editedRider: "Rider Edited Alpha"

    // The ways B is opened after A, by the rows' "open".
    readonly property var openers: ({
        browser: function (data) { testCase.openFromBrowser(testCase.pathB) },
        menu: function (data) { testCase.openFromMenu(testCase.pathB) },
        // A click on B's row answered Cancel: A and its edits stay, nothing is read.
        cancel: function (data) { testCase.clickKept(testCase.pathB) },
        // A file the reader refuses: A stays, recomputed from its own data.
        refused: function (data) { testCase.openRefused(data.content) },
        // A run of another track loaded for comparison, the overlap question answered.
        comparison: function (data) { testCase.loadComparisonAnswered(data.answer) },
        // A run without any GPS fix loaded for comparison, a question answered as told.
        comparisonWithoutGps: function (data) { testCase.loadComparisonWithoutGps(data.answer) },
        // An open-mode file converted into its CSV file, then a file the reader refuses: A stays.
        convertedThenRefused: function (data) {
            testCase.convertOpenModeFile()
            testCase.openRefused(data.content)
        },
        // An open-mode file converted, then B from the runs browser.
        convertedThenB: function (data) {
            testCase.convertOpenModeFile()
            testCase.openFromBrowser(testCase.pathB)
        }
    })
    // A's walk as written, once: the rows where A stays read A's texts again against it.
    property var textsOfAWritten: null
    property string otherFolder: ""

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: stoppedSpy
        target: Jol.run.mainData.controller
        signalName: "stoppedLoading"
    }
    SignalSpy {
        id: compFinishedSpy
        target: Jol.run.comparData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: compStoppedSpy
        target: Jol.run.comparData.controller
        signalName: "stoppedLoading"
    }
    SignalSpy {
        id: tunedSpy
        target: Jol.run.autoTune
        signalName: "tuneFinished"
    }
    SignalSpy {
        id: previewTakenSpy
        target: Jol.run.selecPreview
        signalName: "figuresTakenOver"
    }

    function initTestCase() {
        runsFolder = TestSupport.makeFolder("freshness walk")
        pathA = TestSupport.writeRide(runsFolder, "walk-A", rideA)
        pathB = TestSupport.writeRide(runsFolder, "walk-B", rideB)
        verify(pathA !== "" && pathB !== "")
        // Files the browser does not list: a refused file, the comparison rows' runs.
        otherFolder = TestSupport.makeFolder("freshness other")
        JolSettings.defaultRunsRootPath = runsFolder
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        browser = sideBar.runsBrowserItem.browser
        tryCompare(browser.folderListModel, "folder", TestSupport.fileUrl(runsFolder))
        tryCompare(browser.folderListModel, "count", 2)
        tryVerify(function () { return !page.viewStack.busy })
        // The report pages are made in the background at start: a run opened later must reach them.
        tryVerify(function () { return Fixture.byName(window.contentItem, "exportReportComponents") !== null })
        var notesLoader = reportItems().notes.notesLoader
        tryVerify(function () { return notesLoader.status === Loader.Ready && notesLoader.item !== null })
        waitForRendering(window.contentItem)

        openFromBrowser(pathB)
        textsOfBAlone = walk()
        expectShownByB(textsOfBAlone)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                && w.indexOf("This plugin does not support ") !== 0
                && w.indexOf("QBackingStore::flush() called for") !== 0
                // What the comparison logs of a run without a GPS distance.
                && w.indexOf("double Comparison::") !== 0
                && w.indexOf("void Comparison::updateDeltaTime(bool) ") !== 0
        }), [])
        window.destroy()
    }

    function isOpen(path) {
        return Jol.run.mainData.isOpen
            && Jol.run.mainData.runPath.toString() === TestSupport.fileUrl(path).toString()
    }

    function settle() {
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending
                                       && !page.loadingPanel.visible }, 60000)
    }

    function waitOpened(path) {
        finishedSpy.wait(60000)
        tryVerify(function () { return isOpen(path) }, 60000)
        settle()
    }

    function browserRow(path) {
        var model = browser.folderListModel
        var name = path.substring(path.lastIndexOf("/") + 1)
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i, "fileName") === name) {
                browser.listView.positionViewAtIndex(i, ListView.Contain)
                return browser.listView.itemAtIndex(i)
            }
        }
        return null
    }

    // A click on the run's row of the runs browser.
    function openFromBrowser(path) {
        finishedSpy.clear()
        var row = null
        tryVerify(function () { return (row = browserRow(path)) !== null }, 10000, path)
        mouseClick(row)
        waitOpened(path)
    }

    // Ctrl+O opens the file dialog of the runs browser; its answer opens the run as the
    // dialog's acceptance does.
    function openFromMenu(path) {
        finishedSpy.clear()
        window.requestActivate()
        tryVerify(function () { return window.active })
        keyClick(Qt.Key_O, Qt.ControlModifier)
        tryVerify(function () { return browser.fileDialog.visible })
        browser.fileDialog.close()
        browser.openJolRun(TestSupport.fileUrl(path))
        waitOpened(path)
    }

    function showView(view) {
        var button = sideBar.viewButton(view)
        if (!button || !button.visible || !button.enabled)
            return false
        JolSM.switchView(view)
        tryVerify(function () { return page.viewStack.currentItem === page.viewPages[view] && !page.viewStack.busy })
        settle()
        // Parts made in the background (the summary's run data) are made before they are read.
        tryVerify(function () { return Fixture.stillLoading(page.viewPages[view]) === null }, 30000,
                  "still loading in view " + view)
        return true
    }

    // Where an object sits: its own and its ancestors' names.
    function placeOf(o) {
        var names = []
        for (var p = o; p && names.length < 6; p = p.parent) {
            if (p.objectName)
                names.push(p.objectName)
        }
        return names.length > 0 ? names.join("<") : String(o)
    }

    // The texts not to read below the window: those of a closed dialog window, which shows
    // nothing, and of the report pages beneath the inspection page, read as an export pictures
    // them, once it has started.
    function unshownTexts() {
        var texts = []
        var dialog = Fixture.byName(page, "selecPreviewDialog")
        if (dialog && !dialog.visible)
            texts = TestSupport.objectsBelow(dialog.contentItem, true, "text")
        var report = Fixture.byName(window.contentItem, "exportReportComponents")
        return new Set(texts.concat(TestSupport.objectsBelow(report, true, "text")))
    }

    // The texts shown below root, as keys of seen, each with where it was first read.
    function gather(root, where, seen, unshown) {
        var texts = TestSupport.objectsBelow(root, true, "text")
        for (var i = 0; i < texts.length; ++i) {
            var o = texts[i]
            if (typeof o.text !== "string" || o.text === "" || o.visible === false || (unshown && unshown.has(o)))
                continue
            if (!(o.text in seen))
                seen[o.text] = where + " " + placeOf(o)
        }
    }

    // Every view, the tuning advice tuned, the side panel, the selection preview and the report
    // pages refreshed as an export does: the texts they show.
    function walk() {
        var seen = {}
        var shown = 0
        var unshown = unshownTexts()
        UiLogic.mapAltPanelVisible = true
        for (var view = JolViews.StackView; view <= JolViews.FrequencyAnalysisView; ++view) {
            if (!showView(view))
                continue
            ++shown
            if (view === JolViews.AutoTuningView) {
                tunedSpy.clear()
                Jol.run.autoTune.tune()
                tunedSpy.wait(60000)
            }
            gather(page.viewPages[view], "view " + view, seen, unshown)
        }
        verify(shown >= 10, shown + " views")

        verify(showView(JolViews.StackView))
        // Around the views: the side bar, the side panel, the menus.
        UiLogic.mapAltPanelVisible = true
        settle()
        gather(window.contentItem, "window", seen, unshown)
        var dialog = Fixture.byName(page, "selecPreviewDialog")
        verify(dialog)
        previewTakenSpy.clear()
        UiLogic.triggerSelecPreview(0.4, 0.6)
        tryVerify(function () { return dialog.visible })
        previewTakenSpy.wait(60000)
        verify(TestSupport.rendered(dialog.contentItem))
        gather(dialog.contentItem, "selection preview", seen)
        dialog.visible = false

        var report = reportItems()
        exporter.startRendering()
        var notesLoader = report.notes.notesLoader
        tryVerify(function () { return notesLoader.status === Loader.Ready && notesLoader.item !== null })
        for (var name in report)
            gather(report[name], "report " + name, seen)
        return seen
    }

    function reportItems() {
        var components = Fixture.byName(window.contentItem, "exportReportComponents")
        verify(components)
        return {
            notes: Fixture.byName(components, "NotesView_Report"),
            summary: Fixture.byName(components, "SummaryView_Report"),
            all: components
        }
    }

    // The values of B's file are shown where they belong: its notes on the report's notes page
    // as in the notes view, its header in the summary's run data.
    function expectShownByB(seen) {
        var notesPage = {}
        gather(reportItems().notes, "report notes", notesPage)
        var wanted = [rideB.notes.riderName, rideB.notes.location, rideB.notes.model, rideB.notes.brakesPads,
                      String(rideB.notes.forkTravel), rideB.notes.notes]
        for (var i = 0; i < wanted.length; ++i) {
            verify(wanted[i] in notesPage, "report notes page lacks " + wanted[i])
            verify(wanted[i] in seen, "nothing shows " + wanted[i])
        }
        var header = ["500 Hz", "MX", "v3.6", String(rideB.serial)]
        for (i = 0; i < header.length; ++i)
            verify(header[i] in seen, "nothing shows " + header[i])
    }

    // A's notes edited in the notes view and not saved.
    function editNotesOfA() {
        verify(showView(JolViews.NotesView))
        var field = null
        tryVerify(function () {
            var loader = Fixture.byName(page, "notesDocumentLoader")
            field = loader && loader.status === Loader.Ready
                    ? Fixture.find(page, function (o) { return o.objectName === "notes_riderName" && o.visible })
                    : null
            return field !== null
        }, 30000)
        Fixture.typeInto(testCase, window, field.textField, editedRider)
        tryCompare(field.textField, "text", editedRider)
        verify(Jol.run.mainData.notes.hasUnsavedEdits())
    }

    // The highlight, the title and the open run agree on path's run.
    function expectShownRun(path) {
        verify(isOpen(path))
        var name = path.substring(path.lastIndexOf("/") + 1).replace(/\.jol$/, "")
        verify(window.title.endsWith(" - " + name), window.title)
        var model = browser.folderListModel
        var checked = []
        for (var i = 0; i < model.count; ++i) {
            var row = null
            browser.listView.positionViewAtIndex(i, ListView.Contain)
            tryVerify(function () { return (row = browser.listView.itemAtIndex(i)) !== null })
            if (row.checked)
                checked.push(model.get(i, "fileName"))
        }
        compare(checked, [path.substring(path.lastIndexOf("/") + 1)])
    }

    // A click on path's row, the pointer coming from outside the list: a cut-off name's tool
    // tip lies over the row above and would take the click.
    function clickKept(path) {
        var row = null
        tryVerify(function () { return (row = browserRow(path)) !== null }, 10000, path)
        var before = {}
        gather(window.contentItem, "before", before, unshownTexts())
        stoppedSpy.clear()
        finishedSpy.clear()
        mouseMove(page.viewStack, 10, 10)
        mouseClick(row, row.height / 2, row.height / 2)
        compare(Jol.run.mainData.loading, false)
        compare([stoppedSpy.count, finishedSpy.count], [0, 0])
        // Nothing was read: what the window shows is what it showed before the click.
        var after = {}
        gather(window.contentItem, "after", after, unshownTexts())
        compare(Object.keys(after).sort(), Object.keys(before).sort())
        verify(editedRider in after)
    }

    // An open-mode file opened while A is on screen: its CSV file is named and written, and
    // the load ends.
    function convertOpenModeFile() {
        var run = TestSupport.writeRun(otherFolder, "converted", "open-v3", 300)
        verify(run !== "")
        var csv = otherFolder + "/converted.csv"
        TestSupport.expectSavePath(csv)
        stoppedSpy.clear()
        Jol.openRun(TestSupport.fileUrl(run))
        stoppedSpy.wait(60000)
        tryVerify(function () { return TestSupport.fileSize(csv) > 0 && !Jol.run.mainData.loading }, 60000)
        settle()
    }

    // The tuning advice of a run just opened: no grade, whatever the run before was graded.
    function expectNoGradeShown() {
        verify(showView(JolViews.AutoTuningView))
        var view = page.viewPages[JolViews.AutoTuningView]
        compare(Jol.run.autoTune.valuesList.filter(function (v) { return v !== -3 }), [])
        var bars = TestSupport.objectsBelow(view, true, "leftLabel").filter(function (o) {
            return o.level !== undefined && o.visible
        })
        verify(bars.length >= 12, bars.length + " bars")
        compare(bars.filter(function (b) { return b.level !== -3 }).length, 0)
    }

    function openRefused(content) {
        var path = otherFolder + "/bad.jol"
        verify(TestSupport.writeText(path, content))
        stoppedSpy.clear()
        Jol.openRun(TestSupport.fileUrl(path))
        stoppedSpy.wait(60000)
        tryVerify(function () { return page.messageDialog.visible })
        page.messageDialog.close()
        // A is recomputed from its own data: read once that is done.
        tryVerify(function () { return !Jol.run.mainData.loading }, 60000)
        settle()
    }

    // The comparison view's pair: a main run and a run of its track; then a run of another
    // track loaded over it, the overlap question answered as told. No: the view shows what it
    // showed before the load. Yes: the new run, nothing only the old comparison run showed.
    function loadComparisonAnswered(answer) {
        var main = otherFolder + "/A.jol"
        if (!isOpen(main)) {
            compare(TestSupport.writeRide(otherFolder, "A", { trackLength: 1000 }), main)
            finishedSpy.clear()
            browser.openJolRun(TestSupport.fileUrl(main))
            waitOpened(main)
        }
        verify(showView(JolViews.ComparisonView))
        var view = page.viewPages[JolViews.ComparisonView]
        var content = Fixture.byName(page, "comparisonView").content
        var pair = otherFolder + "/Pair.jol"
        if (Jol.run.comparData.runPath.toString() !== TestSupport.fileUrl(pair).toString()) {
            compare(TestSupport.writeRide(otherFolder, "Pair", { trackLength: 1000, runSeed: 2, pace: 1.04 }), pair)
            compFinishedSpy.clear()
            TestSupport.expectOpenPath(pair)
            mouseClick(content.loadButton)
            compFinishedSpy.wait(120000)
            settle()
        }
        var oldName = Jol.run.comparData.summary.summaryData.runName
        var before = {}
        gather(view, "before", before)
        verify(Object.keys(before).some(function (t) { return t.indexOf(oldName) >= 0 }), oldName)

        var name = "Other " + (answer ? "Yes" : "No")
        var other = TestSupport.writeRide(otherFolder, name, { trackLength: 1000, trackSeed: 3 })
        verify(other !== "")
        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(answer)
        compFinishedSpy.clear()
        compStoppedSpy.clear()
        TestSupport.expectOpenPath(other)
        mouseClick(content.loadButton)
        if (answer)
            compFinishedSpy.wait(120000)
        else
            compStoppedSpy.wait(120000)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending }, 60000)
        var questions = TestSupport.questions()
        compare(questions.length, 1, JSON.stringify(questions))
        verify(/^The tracks are not identical\. They overlaps [0-9]+ %\./.test(questions[0]), questions[0])
        settle()
        var after = {}
        gather(view, "after", after)
        var shown = Object.keys(after)
        if (!answer) {
            compare(compFinishedSpy.count, 0)
            compare(Jol.run.comparData.runPath.toString(), TestSupport.fileUrl(pair).toString())
            compare(shown.sort(), Object.keys(before).sort())
            return
        }
        compare(Jol.run.comparData.runPath.toString(), TestSupport.fileUrl(other).toString())
        verify(shown.some(function (t) { return t.indexOf(name) >= 0 }), name)
        compare(shown.filter(function (t) { return t.indexOf(oldName) >= 0 }), [])
    }

    // The comparison view with a main run of a track, then a run whose receiver never had a
    // fix loaded for comparison: whatever the answer to a question, no track or marker of a
    // run without a fix is drawn, and the map frames the main run's track.
    function loadComparisonWithoutGps(answer) {
        var main = otherFolder + "/A.jol"
        if (!isOpen(main)) {
            compare(TestSupport.writeRide(otherFolder, "A", { trackLength: 1000 }), main)
            finishedSpy.clear()
            browser.openJolRun(TestSupport.fileUrl(main))
            waitOpened(main)
        }
        verify(showView(JolViews.ComparisonView))
        var content = Fixture.byName(page, "comparisonView").content
        var name = "No fix " + (answer ? "Yes" : "No")
        var other = TestSupport.writeRide(otherFolder, name, { trackLength: 1000, gps: false })
        verify(other !== "")
        TestSupport.clearQuestionsAndMessages()
        TestSupport.answerQuestions(answer)
        compFinishedSpy.clear()
        compStoppedSpy.clear()
        TestSupport.expectOpenPath(other)
        mouseClick(content.loadButton)
        tryVerify(function () { return compFinishedSpy.count + compStoppedSpy.count > 0 }, 120000)
        settle()
        // A run without a track has no overlap to ask about: it is loaded, and the comparison by
        // GPS distance offers the wheel-speed sensors' instead.
        var questions = TestSupport.questions()
        compare(questions.length, 1, JSON.stringify(questions))
        verify(questions[0].indexOf("The comparison by GPS distance needs the GPS track of both runs, and the "
                                    + "comparison run has none.") === 0, questions[0])
        compare(UiLogic.compUseSpeedSensor, answer)
        compare(Jol.run.comparData.runPath.toString(), TestSupport.fileUrl(other).toString())

        var gpsView = Fixture.byName(page, "mapAltitudePanel").gpsView
        tryVerify(function () { return gpsView.map !== null })
        var model = Jol.run.mainData.model
        verify(model.gpsLatMax > model.gpsLatMin && model.gpsLonMax > model.gpsLonMin)
        var region = gpsView.region
        compare([region.topLeft.latitude, region.topLeft.longitude, region.bottomRight.latitude,
                 region.bottomRight.longitude], [model.gpsLatMax, model.gpsLonMin, model.gpsLatMin, model.gpsLonMax])
        SelecMgr.updateRunDots(0.5)
        compare(Fixture.byName(gpsView.map, "run1Marker").visible, true)
        compare(Fixture.byName(gpsView.map, "run2Marker").visible, false)
        compare(Fixture.byName(gpsView.map, "compTrackOverlay").track, undefined)
        gpsView.map.drawsPolylines = true
        var items = gpsView.map.mapItems.filter(function (item) { return item.objectName === "compTrackSegment" })
        gpsView.map.drawsPolylines = !gpsView.map.paintsTracks
        compare(items.length, 0)
        // The main run's track lies inside the map it is framed in.
        var topLeft = gpsView.map.fromCoordinate(region.topLeft, false)
        var bottomRight = gpsView.map.fromCoordinate(region.bottomRight, false)
        var map = gpsView.map
        verify(Math.max((bottomRight.x - topLeft.x) / map.width, (bottomRight.y - topLeft.y) / map.height) > 0.5,
               JSON.stringify([topLeft, bottomRight, map.width, map.height]))
        UiLogic.compUseSpeedSensor = false
    }

    function test_walk_data() {
        return [
            { tag: "B from the runs browser", open: "browser" },
            { tag: "B from Ctrl+O", open: "menu" },
            { tag: "B after unsaved notes of A, saved", open: "browser", notes: "save" },
            { tag: "B after unsaved notes of A, discarded", open: "browser", notes: "discard" },
            { tag: "A kept: refused file of random bytes", open: "refused", stays: true,
              content: "\u00b7\u0003\u00fe\u0011q\u0080Z\u0007\u00ff\u0000\u00e9\u001b" },
            { tag: "A kept: refused empty file", open: "refused", stays: true, content: "" },
            { tag: "A kept: unsaved notes of A, cancelled", open: "cancel", notes: "cancel", stays: true },
            { tag: "A kept: a conversion, then a refused file of random bytes", open: "convertedThenRefused", stays: true,
              content: "\u00b7\u0003\u00fe\u0011q\u0080Z\u0007\u00ff\u0000\u00e9\u001b" },
            { tag: "B after a conversion", open: "convertedThenB" },
            // The comparison rows leave a comparison run loaded: they come last.
            { tag: "comparison load answered No", open: "comparison", answer: false },
            { tag: "comparison load answered Yes", open: "comparison", answer: true },
            { tag: "comparison without GPS, questions answered No", open: "comparisonWithoutGps", answer: false },
            { tag: "comparison without GPS, questions answered Yes", open: "comparisonWithoutGps", answer: true }
        ]
    }

    function test_walk(data) {
        // The comparison rows have their own pair of runs: the load is what they walk.
        if (data.open === "comparison" || data.open === "comparisonWithoutGps") {
            openers[data.open](data)
            return
        }
        // A as written, whatever an earlier row saved into it; where A stays, an A left open
        // by the row before, untouched, is A as written.
        if (!(data.stays && textsOfAWritten && isOpen(pathA))) {
            verify(TestSupport.writeRide(runsFolder, "walk-A", rideA) === pathA)
            openFromBrowser(pathA)
        }
        // Where A stays, A's walk as written is read once for every row.
        var textsOfA = data.stays && textsOfAWritten ? textsOfAWritten : walk()
        if (!data.notes)
            textsOfAWritten = textsOfA
        verify(rideA.notes.riderName in textsOfA)
        if (data.notes) {
            editNotesOfA()
            if (!data.stays)
                textsOfA[editedRider] = "edited notes of A"
            TestSupport.expectChoice(data.notes)
        }
        var asked = TestSupport.choiceCount()
        openers[data.open](data)
        verify(TestSupport.promptsAnswered())
        compare(TestSupport.choiceCount(), asked + (data.notes ? 1 : 0))
        if (data.stays) {
            expectShownRun(pathA)
            if (data.notes) {
                // Nothing was read, and the window shows what it showed (checked by the click).
                Jol.run.mainData.notes.discardEdits()
                return
            }
            // A whole everywhere: every text only A shows is shown again.
            var textsNow = walk()
            var lost = []
            for (var t in textsOfA) {
                if (!(t in textsOfBAlone) && !(t in textsNow))
                    lost.push("\"" + t + "\" (A: " + textsOfA[t] + ")")
            }
            compare(lost, [])
            expectShownRun(pathA)
            return
        }
        verify(isOpen(pathB))
        // A was tuned by its walk: B's advice shows no grade until B is tuned.
        expectNoGradeShown()

        var textsOfB = walk()
        var onlyOfA = []
        for (var text in textsOfA) {
            if (!(text in textsOfBAlone) && text in textsOfB)
                onlyOfA.push("\"" + text + "\" (A: " + textsOfA[text] + "; B: " + textsOfB[text] + ")")
        }
        compare(onlyOfA, [])
        expectShownByB(textsOfB)
    }
}
