import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The report pages as the real main window keeps them beneath the inspection page: the object
// names the export grabs, the page shape, the stack-view rows, the notes view by generation,
// the refresh when an export starts (only for the pages switched on), the report's travel
// type, and a picture of every item.
TestCase {
    id: testCase
    name: "ReportPages"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var report: null
    readonly property QtObject exporter: Jol.run.exportReport
    readonly property var objectNames: ["GpsView", "NotesView_Report", "SummaryView_Report",
        "LeverageSuspensionView_Report", "PositionDistribView_Report", "VelocityDistribView_Report",
        "StrokeLengthView_Report", "AccGyroDistributionView_Report", "BrakesSpeedView_Report",
        "PositionVsVelocityView_Report", "IncrementalChartsView_Report"]
    // The page flag of each page, in the order of objectNames (the GPS item has none).
    readonly property var pageFlags: ["", "notes_Visible", "summary_Visible", "stackView_Visible",
        "posDist_Visible", "veloDist_Visible", "strokeLength_Visible", "accGyroDist_Visible",
        "brakeSpeedDist_Visible", "posVsVelo_Visible", "incCharts_Visible"]
    readonly property var allFlags: ["internalImu", "internalGPS", "susp1", "susp2", "susp3", "susp4", "brake1",
        "brake2", "speed1", "speed2", "steering1", "extImu1", "extImu2", "pressure1", "pressure2",
        "extAcc100g1", "extAcc100g2", "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6",
        "extAcc100g7", "extAcc100g8", "extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4",
        "extAcc200g5", "extAcc200g6", "extAcc200g7", "extAcc200g8", "heartRate", "cyclingPower",
        "cyclingCadence"]
    readonly property var stackTitles: ["susp1", "susp2", "susp3", "susp4", "speed", "r speed", "IMU", "brakes",
        "pressure", "Pressure 2", "IMU 1", "IMU 2", "steering", "acc 1", "acc 2", "acc 3"]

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
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        tryVerify(function () { return Fixture.byName(window.contentItem, "exportReportComponents") !== null })
        report = Fixture.byName(window.contentItem, "exportReportComponents")
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        for (var i = 1; i < pageFlags.length; ++i)
            exporter[pageFlags[i]] = true
        exporter.suspTravelType = SuspTravelType.Suspension
        exporter.suspTravelUnit = SuspTravelUnit.Percent
    }

    function item(name) { return Fixture.byName(report, name) }
    function stackPage() { return item("LeverageSuspensionView_Report") }

    // Waits until no shown item below root has a layout pass to come (a hidden one, as a tool
    // tip's text outside any window, is never polished): the polish of one layout may ask for
    // another's, so it looks again after each.
    function waitForLaidOut(root) {
        for (;;) {
            var scheduled = Fixture.find(root, function (o) {
                return ("childrenRect" in o) && o.visible === true && isPolishScheduled(o)
            })
            if (scheduled === null)
                return
            verify(waitForItemPolished(scheduled, 60000), "laid out: " + scheduled)
        }
    }

    property int runsWritten: 0

    // A new file each time: the run open is never written over.
    function openRun(kind) {
        var folder = TestSupport.makeFolder("report runs")
        openPath(TestSupport.writeRun(folder, "Report-" + kind + "-" + (++runsWritten), kind, 20000))
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // A generated ride: the travel gathers around the sag, as on a real trail.
    function openRide() {
        var folder = TestSupport.makeFolder("report runs")
        openPath(TestSupport.writeRide(folder, "Report-ride", { seconds: 60 }))
    }

    function openPath(path) {
        verify(path !== "", path)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The flags are stored silently; their writer announces a batch.
    function setFlags(names) {
        for (var i = 0; i < allFlags.length; ++i)
            ChartsVisibMgr[allFlags[i]] = names.indexOf(allFlags[i]) >= 0
        ChartsVisibMgr.visibilityChanged()
    }

    function shownStackTitles() {
        var p = stackPage()
        var shown = []
        for (var i = 0; i < p.charts.length; ++i) {
            var row = p.rowOf(p.charts[i])
            if (row.visible)
                shown.push(row.title)
        }
        return shown
    }

    function test_1_objectNamesUniqueAndInReportOrder() {
        var counts = {}
        Fixture.find(window.contentItem, function (o) {
            if (objectNames.indexOf(o.objectName) >= 0)
                counts[o.objectName] = (counts[o.objectName] || 0) + 1
            return false
        })
        for (var i = 0; i < objectNames.length; ++i)
            compare(counts[objectNames[i]], 1, objectNames[i])
        compare(report.reportItems.length, objectNames.length)
        for (i = 0; i < objectNames.length; ++i)
            compare(report.reportItems[i].objectName, objectNames[i])
        // Beneath the inspection page, which covers the window.
        verify(report.visible)
        var gps = item("GpsView")
        compare(gps.width, 900)
        compare(gps.height, 510)
        compare(gps.showAllDots, false)
    }

    function test_2_pageShape_data() {
        return [
            { tag: "1600", screen: 1600 },
            { tag: "1920", screen: 1920 }
        ]
    }

    function test_2_pageShape(data) {
        UiSettings.screenWidth = data.screen
        for (var i = 1; i < objectNames.length; ++i) {
            var p = item(objectNames[i])
            fuzzyCompare(p.width, 0.7 * data.screen, 1e-9, objectNames[i])
            fuzzyCompare(p.height, p.width * 103 / 76, 1e-9, objectNames[i])
            verify(p.clip, objectNames[i])
            // Every part inside the page.
            var parts = p.parts
            for (var k = 0; k < parts.length; ++k) {
                if (!parts[k].visible)
                    continue
                var r = parts[k].mapToItem(p, 0, 0)
                verify(r.y >= 0 && r.y + parts[k].height <= p.height + 0.5, objectNames[i] + " part " + k)
            }
        }
        compare(item("BrakesSpeedView_Report").titleBand.visible, false)
        var posVelo = item("PositionVsVelocityView_Report")
        compare(posVelo.title, "Position vs velocity")
        verify(posVelo.titleBand.visible)
        UiSettings.screenWidth = 1600
    }

    function test_3_stackRows_data() {
        return [
            { tag: "v3-mtb", kind: "v3-mtb" },
            { tag: "pro8", kind: "pro8" },
            { tag: "v2-mtb", kind: "v2-mtb" }
        ]
    }

    // The rows of the channels the run carries, and nothing else.
    function test_3_stackRows(data) {
        openRun(data.kind)
        var p = stackPage()
        var flags = [ChartsVisibMgr.susp1, ChartsVisibMgr.susp2, ChartsVisibMgr.susp3, ChartsVisibMgr.susp4,
                     ChartsVisibMgr.speed1 || ChartsVisibMgr.internalGPS, ChartsVisibMgr.speed2, ChartsVisibMgr.internalImu,
                     ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2, ChartsVisibMgr.pressure1,
                     ChartsVisibMgr.pressure2, ChartsVisibMgr.extImu1, ChartsVisibMgr.extImu2,
                     ChartsVisibMgr.steering1, ChartsVisibMgr.extAcc100g1, ChartsVisibMgr.extAcc100g2,
                     ChartsVisibMgr.extAcc100g3]
        compare(p.charts.length, 16)
        for (var i = 0; i < 16; ++i) {
            compare(p.rowOf(p.charts[i]).visible, flags[i], stackTitles[i])
            compare(p.charts[i].interactor.visible, false, stackTitles[i])
            compare(p.charts[i].enabled, false, stackTitles[i])
        }
        verify(p.rowOf(p.charts[0]).visible)
        // The shown rows share the page's height.
        var shown = p.charts.filter(function (c) { return p.rowOf(c).visible })
        verify(shown.length >= 3)
        for (i = 1; i < shown.length; ++i)
            fuzzyCompare(p.rowOf(shown[i]).height, p.rowOf(shown[0]).height, 1)
    }

    // The suspensions are named as the window names them for the run's kind.
    function test_4_stackTitles_data() {
        return [
            { tag: "one speed sensor", runType: "MTB", flags: ["susp1", "susp2", "speed1", "internalImu", "brake2"],
              titles: ["Fork", "Shock", "speed", "IMU", "brakes"] },
            { tag: "two speed sensors", runType: "MX", flags: ["susp1", "susp2", "speed1", "speed2", "brake1"],
              titles: ["Fork", "Shock", "f speed", "r speed", "brakes"] },
            { tag: "GPS speed only", runType: "MTB", flags: ["susp1", "susp2", "internalGPS"],
              titles: ["Fork", "Shock", "speed"] },
            { tag: "quad", runType: "QUAD", flags: ["susp1", "susp2", "susp3", "brake1", "brake2"],
              titles: ["Front left", "Front right", "Rear", "brakes"] },
            { tag: "car, one pressure", runType: "CAR", flags: ["susp1", "susp2", "susp3", "susp4", "pressure1"],
              titles: ["Front left", "Front right", "Rear left", "Rear right", "pressure"] },
            { tag: "external sensors", runType: "MTB", flags: ["pressure1", "pressure2", "extImu1", "extImu2", "steering1",
                                                               "extAcc100g1", "extAcc100g2", "extAcc100g3", "extAcc100g4"],
              titles: ["pressure 1", "Pressure 2", "IMU 1", "IMU 2", "steering", "acc 1", "acc 2", "acc 3"] }
        ]
    }

    function test_4_stackTitles(data) {
        var before = allFlags.filter(function (f) { return ChartsVisibMgr[f] })
        var runType = CppUiLogic.runType
        CppUiLogic.runType = data.runType
        setFlags(data.flags)
        compare(shownStackTitles(), data.titles)
        setFlags(before)
        CppUiLogic.runType = runType
    }

    function test_5_notesByGeneration_data() {
        return [
            { tag: "v2-mtb", kind: "v2-mtb", document: "VehiculeNotes_v2.qml" },
            { tag: "v3-mtb", kind: "v3-mtb", document: "VehiculeNotes.qml" },
            { tag: "pro8", kind: "pro8", document: "VehiculeNotes.qml" },
            // The first generation's firmware 2.0, on the run that is open.
            { tag: "V2_0", fw: FwVersion.V2_0, document: "VehiculeNotes_v2.qml" },
            { tag: "V3_X_PRO", fw: FwVersion.V3_X_PRO, document: "VehiculeNotes.qml" }
        ]
    }

    function test_5_notesByGeneration(data) {
        var controller = Jol.run.mainData.controller
        var fw = controller.fwVersion_E
        if (data.kind)
            openRun(data.kind)
        else
            controller.fwVersion_E = data.fw
        var loader = item("NotesView_Report").notesLoader
        var source = String(loader.source)
        compare(source.substring(source.lastIndexOf("/") + 1), data.document)
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        verify(loader.item.width > 0 && loader.item.height > 0)
        // Every label whole, though the page is narrower than the program's notes view, once the
        // notes view is laid out at the page's width: every layout in it polished.
        waitForLaidOut(loader.item)
        // A layout polished while the page still took its width is polished again a frame later:
        // a label cut short for good stays so, one caught between two frames does not.
        var cut = null
        tryVerify(function () {
            cut = Fixture.find(loader.item, function (o) { return o.truncated === true && o.visible })
            if (cut !== null)
                console.warn("cut short: " + cut.objectName + " \"" + cut.text + "\" " + cut.width)
            return cut === null
        }, 10000, "a label of the notes page stays cut short (the last one is warned above)")
        if (!data.kind)
            controller.fwVersion_E = fw
    }

    // The widths of the panels of each row of the notes view, by the panels' titles.
    function notesPanelWidths(notes) {
        var widths = {}
        for (var r = 0; r < notes.children.length; ++r) {
            var row = notes.children[r]
            if (!row.visible || !("layoutDirection" in row))
                continue
            for (var k = 0; k < row.children.length; ++k) {
                if (row.children[k].visible)
                    widths[row.children[k].title] = row.children[k].width
            }
        }
        return widths
    }

    function test_5_notesBuiltBeforeThePageHasItsWidth_data() {
        return [
            { tag: "v2-mtb", kind: "v2-mtb", beside: "Bike data" },
            { tag: "v3-mtb", kind: "v3-mtb", beside: "Bike data" },
            // Four suspensions: a third row of panels.
            { tag: "v3-car", kind: "v3-car", beside: "Vehicule data" }
        ]
    }

    // The notes view built while the page has no width yet (the report pages are built in the
    // background: a view may be built before its page is laid out) is laid out as one built at
    // the page's width once the page has it: the rider panel keeps its part of the row beside
    // the vehicle panel, instead of a pixel.
    function test_5_notesBuiltBeforeThePageHasItsWidth(data) {
        openRun(data.kind)
        var notesPage = item("NotesView_Report")
        var area = Fixture.byName(notesPage, "notesArea")
        var loader = notesPage.notesLoader
        // The report pages are built in the background: the page laid out first.
        tryVerify(function () { return area.width > 0 }, 60000)
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        waitForLaidOut(loader.item)
        var expected = notesPanelWidths(loader.item)
        var rider = expected["Rider and location data"]
        var row = rider + expected[data.beside]
        verify(rider > 0.3 * row && expected[data.beside] > 0.3 * row, JSON.stringify(expected))

        // Built again while the page has no width, then given it back.
        var pageWidth = area.width
        loader.active = false
        area.width = 0
        try {
            loader.active = true
            tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
            waitForLaidOut(loader.item)
        } finally {
            area.width = pageWidth
        }
        waitForLaidOut(loader.item)
        var widths = notesPanelWidths(loader.item)
        compare(Object.keys(widths).sort(), Object.keys(expected).sort())
        rider = widths["Rider and location data"]
        verify(rider > 0.3 * row, "the rider panel " + rider + " px of " + row)
        for (var title in expected)
            fuzzyCompare(widths[title], expected[title], 0.5, title)
    }

    // Each page's charts, as the page sizes its series (stack view) or asks them to render.
    function pageCharts(name) {
        var p = item(name)
        return p.charts
    }

    // Marks every chart of every page unpainted; a refresh paints it again.
    function markUnpainted() {
        for (var i = 3; i < objectNames.length; ++i) {
            var charts = pageCharts(objectNames[i])
            for (var k = 0; k < charts.length; ++k)
                charts[k].chart.dirty = true
        }
        var stack = stackPage()
        for (k = 0; k < stack.charts.length; ++k)
            stack.seriesOf(stack.charts[k]).forEach(function (s) { s.dataSize = 1 })
    }

    function painted(c) {
        return !c.chart.dirty
    }

    function test_6_refreshFollowsPageFlags_data() {
        var rows = [{ tag: "all on", off: [] }]
        for (var i = 3; i < pageFlags.length; ++i)
            rows.push({ tag: pageFlags[i] + " off", off: [pageFlags[i]] })
        rows.push({ tag: "all off", off: pageFlags.slice(1) })
        return rows
    }

    function test_6_refreshFollowsPageFlags(data) {
        if (!Jol.run.mainData.isOpen || Jol.run.mainData.controller.fwVersion_E !== FwVersion.V3_X)
            openRun("v3-mtb")
        for (var f = 0; f < data.off.length; ++f)
            exporter[data.off[f]] = false
        markUnpainted()
        exporter.startRendering()
        var model = Jol.run.mainData.model
        for (var i = 3; i < objectNames.length; ++i) {
            var on = data.off.indexOf(pageFlags[i]) < 0
            var charts = pageCharts(objectNames[i])
            for (var k = 0; k < charts.length; ++k) {
                var c = charts[k]
                if (objectNames[i] === "LeverageSuspensionView_Report") {
                    var series = stackPage().seriesOf(c)
                    for (var s = 0; s < series.length; ++s)
                        compare(series[s].dataSize, on ? model.getColumnLimit(series[s].xColumn) : 1,
                                objectNames[i] + " chart " + k)
                    // Hidden rows are not painted, shown ones are when their page is on.
                    if (stackPage().rowOf(c).visible)
                        compare(!c.chart.dirty, on, objectNames[i] + " chart " + k)
                } else {
                    compare(painted(c), on, objectNames[i] + " chart " + k)
                }
            }
        }
        // The suspension series have rows to show once sized.
        if (data.off.indexOf("stackView_Visible") < 0)
            verify(stackPage().charts[0].chartItem.dataSize > 100)
    }

    function test_7_travelTypeOfTheReport() {
        if (!Jol.run.mainData.isOpen)
            openRun("v3-mtb")
        var summary = item("SummaryView_Report")
        var stack = stackPage()
        // The program's own setting stays as it is; the report's governs its pages.
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        exporter.suspTravelType = SuspTravelType.Wheel
        exporter.suspTravelUnit = SuspTravelUnit.Millim
        compare(summary.suspensions.suspTravelType, SuspTravelType.Wheel)
        compare(summary.suspensions.titleOf(0), "Front wheel")
        compare(stack.charts[0].chartItem.yColumn, DataFields.Suspension1_Wheel_mm)
        compare(stack.charts[1].chartItem.yColumn, DataFields.Suspension2_Wheel_mm)
        var typed = ["PositionDistribView_Report", "VelocityDistribView_Report", "StrokeLengthView_Report",
                     "PositionVsVelocityView_Report"]
        for (var i = 0; i < typed.length; ++i) {
            var charts = pageCharts(typed[i])
            for (var k = 0; k < charts.length; ++k) {
                // (A chart that takes no travel type follows the program's.)
                if ("suspTravelType" in charts[k])
                    compare(charts[k].suspTravelType, SuspTravelType.Wheel, typed[i] + " chart " + k)
            }
        }
        var united = ["PositionDistribView_Report", "StrokeLengthView_Report", "PositionVsVelocityView_Report",
                      "IncrementalChartsView_Report"]
        for (i = 0; i < united.length; ++i) {
            var first = pageCharts(united[i])[0]
            if ("suspTravelUnit" in first)
                compare(first.suspTravelUnit, SuspTravelUnit.Millim, united[i])
        }
        compare(pageCharts("PositionDistribView_Report")[1].suspTravelUnit, SuspTravelUnit.Millim)
        // The next report draws the wheel travel.
        markUnpainted()
        exporter.startRendering()
        verify(!stack.charts[0].chart.dirty)
        compare(stack.charts[0].chartItem.dataSize, Jol.run.mainData.model.getColumnLimit(DataFields.SuspensionTime))

        exporter.suspTravelType = SuspTravelType.Suspension
        compare(summary.suspensions.titleOf(0), "Fork")
        compare(stack.charts[0].chartItem.yColumn, DataFields.Suspension1_mm)
        compare(CppUiLogic.suspTravelType, SuspTravelType.Suspension)
    }

    // The largest value of a model column over all its rows.
    function columnMax(model, column) {
        var top = -Infinity
        var rows = model.getColumnLimit(column)
        for (var r = 0; r < rows; ++r)
            top = Math.max(top, Number(model.data(model.index(r, column))))
        return top
    }

    function test_9_histogramAxisHoldsThePeak_data() {
        return [
            { tag: "position histograms", page: "PositionDistribView_Report", chart: 0, peakAbove4: true },
            { tag: "velocity histograms", page: "VelocityDistribView_Report", chart: 0, peakAbove4: false },
            { tag: "stroke-length histograms", page: "StrokeLengthView_Report", chart: 0, peakAbove4: false },
            { tag: "deep-stroke histograms", page: "StrokeLengthView_Report", chart: 1, peakAbove4: false },
            // The speed histograms are of the whole run: a selection leaves their axis as it is.
            { tag: "speed histograms", page: "BrakesSpeedView_Report", chart: 1, peakAbove4: true },
            { tag: "speed histograms with a selection", page: "BrakesSpeedView_Report", chart: 1, peakAbove4: true,
              selection: [0.45, 0.55] }
        ]
    }

    // A report's histogram axis ends at the highest bar of the whole run the chart shows (never
    // below 4 %), whatever the page showed before the export.
    function test_9_histogramAxisHoldsThePeak(data) {
        if (String(Jol.run.name).indexOf("Report-ride") !== 0)
            openRide()
        var c = pageCharts(data.page)[data.chart]
        var selection = data.selection || [0, 1]
        SelecMgr.selectionFrom = selection[0]
        SelecMgr.selectionTo = selection[1]
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The report's own figures, as an export computes them before its pages refresh.
        exporter.prepareFigures()
        tryVerify(function () { return !exporter.figures.pending })
        var model = exporter.figures
        var peak = 0
        for (var i = 0; i < c.series.length; ++i) {
            var s = c.series[i]
            var shown = ("shown" in s) ? s.shown : (s.used && c.flags[i] === true)
            if (shown)
                peak = Math.max(peak, columnMax(model, s.yColumn))
            // What an earlier rendering left behind does not count.
            s.maxValue = 0
        }
        if (data.peakAbove4)
            verify(peak > 4, "the run's highest bar " + peak)
        exporter.startRendering()
        var axis = ("yAxis" in c) ? c.yAxis : c.axis
        compare(axis.axisMax, Math.ceil(Math.max(4, peak)))
        SelecMgr.resetData()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Every item the export grabs gives a picture with something drawn in it.
    function test_8_everyItemGrabs() {
        if (!Jol.run.mainData.isOpen)
            openRun("v3-mtb")
        exporter.startRendering()
        for (var i = 0; i < objectNames.length; ++i) {
            var target = item(objectNames[i])
            // As the export, once the page is made, laid out and its charts drawn.
            tryVerify(function () { return TestSupport.reportViewPending(target) === "" }, 30000, objectNames[i])
            var path = TestSupport.artifactDir + "/report-" + objectNames[i] + ".png"
            var saved = false
            verify(target.grabToImage(function (result) { saved = result.saveToFile(path) }), objectNames[i])
            tryVerify(function () { return saved }, 10000, objectNames[i])
            // The map's tracks are not drawn by the software scene graph: the GPS picture
            // may be the plain map.
            verify(TestSupport.colourCount(path) > (i === 0 ? 0 : 2), objectNames[i])
        }
    }

    // The window's view and the report page of one kind of chart, and what is compared of them:
    // the axis titles and figures the chart draws.
    function showWindowView(view) {
        JolSM.switchView(view)
        tryVerify(function () {
            return page.viewStack.currentItem === page.viewPages[view] && !page.viewStack.busy
                    && JolSM.activeState === "idle" && !SelecMgr._figuresPending
        })
    }
    function shownOf(view, name) {
        showWindowView(view)
        var p = page.viewPages[view]
        var found = p.page && p.page[name] ? p.page[name] : Fixture.byName(p, name)
        verify(found, name)
        return found
    }
    function figuresOf(kind, c) {
        switch (kind) {
        case "position":
            return [c.chart.xLabel, c.axis.label, c.chart.xMax, c.series[0].maxValue, c.series[1].maxValue]
        case "velocity":
            return [c.chart.xLabel, c.chart.xMax, c.series[0].maxValue, c.series[1].maxValue]
        case "velocity scatter":
            return [c.chart.xLabel, c.axis.label, c.chart.xMax, c.axis.axisMax]
        case "stroke length":
            return [c.xLabel, c.yAxis.label, c.xMax, c.series[0].maxValue, c.series[1].maxValue]
        case "deep stroke":
            return [c.xLabel, c.xMin, c.xMax]
        default: // incremental
            return [c.yAxis.label, c.series[0].maxValue, c.series[1].maxValue]
        }
    }
    readonly property var travelCharts: [
        { kind: "position", page: "PositionDistribView_Report", chart: 0, view: JolViews.PositionDistView,
          name: "histogramChart" },
        { kind: "velocity", page: "VelocityDistribView_Report", chart: 0, view: JolViews.VelocityDistView,
          name: "histogramChart" },
        { kind: "velocity scatter", page: "VelocityDistribView_Report", chart: 1, view: JolViews.VelocityDistView,
          name: "scatterChart" },
        { kind: "stroke length", page: "StrokeLengthView_Report", chart: 0, view: JolViews.StrokeLengthView,
          name: "strokeLengthChart" },
        { kind: "deep stroke", page: "StrokeLengthView_Report", chart: 1, view: JolViews.StrokeLengthView,
          name: "deepStrokeChart" },
        { kind: "incremental", page: "IncrementalChartsView_Report", chart: 0, view: JolViews.IncremChartsView,
          name: "totalSuspensionChart" }
    ]

    // A report made under each travel type and unit of its preferences, with the window on the
    // same choice and on the other: every page whose charts follow the travel choice shows the
    // axis titles and the figures that the window's view shows under the preferences' choice
    // (the report reads figures computed under its own choice, never the window's), and the
    // window keeps its own choice.
    function test_10_pagesTakeTheReportsTravel_data() {
        var rows = []
        var choices = [[SuspTravelType.Suspension, SuspTravelUnit.Percent, "Suspension, %"],
                       [SuspTravelType.Suspension, SuspTravelUnit.Millim, "Suspension, mm"],
                       [SuspTravelType.Wheel, SuspTravelUnit.Percent, "Wheel, %"],
                       [SuspTravelType.Wheel, SuspTravelUnit.Millim, "Wheel, mm"]]
        choices.forEach(function (c) {
            var otherType = c[0] === SuspTravelType.Suspension ? SuspTravelType.Wheel : SuspTravelType.Suspension
            var otherUnit = c[1] === SuspTravelUnit.Percent ? SuspTravelUnit.Millim : SuspTravelUnit.Percent
            rows.push({ tag: c[2] + ", window the same", type: c[0], unit: c[1], windowType: c[0], windowUnit: c[1] })
            rows.push({ tag: c[2] + ", window the other", type: c[0], unit: c[1], windowType: otherType,
                        windowUnit: otherUnit })
        })
        return rows
    }
    function test_10_pagesTakeTheReportsTravel(data) {
        if (String(Jol.run.name).indexOf("Report-ride") !== 0)
            openRide()
        var settled = function () {
            return JolSM.activeState === "idle" && !SelecMgr._figuresPending && !Jol.run.mainData.model.distributionsPending
        }
        CppUiLogic.suspTravelType = data.windowType
        CppUiLogic.suspTravelUnit = data.windowUnit
        tryVerify(settled)
        exporter.suspTravelType = data.type
        exporter.suspTravelUnit = data.unit
        // As an export: the report's figures, then the pages' refresh.
        exporter.prepareFigures()
        tryVerify(function () { return !exporter.figures.pending && Fixture.stillLoading(report) === null })
        // As the export: the pages refresh, and refresh again while a chart is left behind (a
        // page laid out anew after the run's open).
        exporter.startRendering()
        var pending = ""
        tryVerify(function () {
            pending = ""
            travelCharts.forEach(function (t) {
                var left = TestSupport.reportViewPending(item(t.page))
                if (left !== "")
                    pending = t.page + ": " + left
            })
            if (pending !== "")
                exporter.startRendering()
            return pending === ""
        }, 30000, pending)
        var reported = travelCharts.map(function (t) { return figuresOf(t.kind, pageCharts(t.page)[t.chart]) })
        compare(CppUiLogic.suspTravelType, data.windowType, "the window's travel type")
        compare(CppUiLogic.suspTravelUnit, data.windowUnit, "the window's travel unit")

        // The window's views under the report's choice.
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        tryVerify(settled)
        for (var i = 0; i < travelCharts.length; ++i) {
            var t = travelCharts[i]
            var c = shownOf(t.view, t.name)
            c.renderJolChart()
            compare(reported[i], figuresOf(t.kind, c), t.kind)
        }
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        tryVerify(settled)
    }
}
