import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The real main window, driven offscreen: title, runs browser, side bar, view stack, menus.
TestCase {
    id: testCase
    name: "MainWindow"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property string runsFolder: ""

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
        id: rangeSpy
        target: Jol.run.mainData.model
        signalName: "susp1CompressionAvgChanged"
    }

    function initTestCase() {
        // A runs folder whose name needs escaping in a file address.
        runsFolder = TestSupport.makeFolder("runs 1 100%")
        verify(runsFolder !== "")
        verify(TestSupport.writeRun(runsFolder, "bike", "v3-mtb") !== "")
        verify(TestSupport.writeRun(runsFolder, "timing", "chr-v11") !== "")
        verify(TestSupport.writeRun(runsFolder, "korven2", "v3-2conn") !== "")
        verify(TestSupport.makeFolder("runs 1 100%/2024") !== "")
        verify(TestSupport.writeRun(runsFolder + "/2024", "inner", "v3-mtb") !== "")
        JolSettings.defaultRunsRootPath = runsFolder

        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1400
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(window.contentItem, "sideBar")
        verify(sideBar)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        // The offscreen platform's note about native dialogs is not ours.
        compare(TestSupport.warnings().filter(function (w) {
            // A V2 run opened with the test store's empty sensor lengths has no travel to show.
            // The device window, shown by the key test, finds no unit at the reserved address.
            return w !== "This plugin does not support propagateSizeHints()" && w.indexOf("travel not computed") < 0
                && w.indexOf("Connection impossible") < 0
        }), [])
        window.destroy()
    }

    function openRun(fileName, browser) {
        finishedSpy.clear()
        stoppedSpy.clear()
        var url = TestSupport.fileUrl(runsFolder + "/" + fileName)
        if (browser)
            browser.openJolRun(url)
        else
            Jol.openRun(url)
        finishedSpy.wait(60000)
        tryVerify(function () { return !page.loadingPanel.visible })
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(window, path), path)
        return path
    }

    function readJson(url) {
        return JSON.parse(TestSupport.readText(url))
    }

    function test_01_titleBeforeAnyRun() {
        compare(window.title, UiSettings.appName + " v" + UiSettings.appVersion)
        verify(page.viewStack.currentItem.visible)
        compare(page.viewStack.currentItem, page.viewPages[JolViews.StackView])
    }

    function test_02_globalUpdateChartsWithoutRunDoesNothing() {
        // A planted figure that the model's selection statistics would overwrite.
        Jol.run.mainData.model.susp1CompressionAvg = 7
        rangeSpy.clear()
        page.globalUpdateCharts("suspension")
        compare(JolSM.activeState, "idle")
        compare(JolSM.configurationName, "")
        compare(rangeSpy.count, 0)
        compare(Jol.run.mainData.model.susp1CompressionAvg, 7)
        Jol.run.mainData.model.susp1CompressionAvg = 0
    }

    function test_03_browserListsFoldersFirstAndRuns() {
        var browser = sideBar.runsBrowserItem.browser
        var model = browser.folderListModel
        tryCompare(model, "status", RunsFolderModel.Ready)
        tryVerify(function () { return model.count === 4 }, 5000, "entries: " + model.count)
        compare(model.get(0, "fileName"), "2024")
        compare(model.get(1, "fileName"), "bike.jol")
        compare(model.get(2, "fileName"), "korven2.jol")
        compare(model.get(3, "fileName"), "timing.chr")
        compare(TestSupport.fileUrl(runsFolder).toString(), model.folder.toString())
    }

    function test_04_folderClickAndParentFolder() {
        var browser = sideBar.runsBrowserItem.browser
        var model = browser.folderListModel
        // At the runs root the back step does nothing.
        var root = model.folder.toString()
        browser.toParentFolder()
        compare(model.folder.toString(), root)

        var row = browser.listView.itemAtIndex(0)
        verify(row)
        mouseClick(row)
        compare(model.folder.toString(), TestSupport.fileUrl(runsFolder + "/2024").toString())
        tryVerify(function () { return model.count === 1 && model.get(0, "fileName") === "inner.jol" }, 5000)
        browser.toParentFolder()
        tryCompare(model, "folder", TestSupport.fileUrl(runsFolder))
        tryVerify(function () { return model.count === 4 }, 5000)
    }

    function test_05_openRunFromBrowserRendersAndClosesLoadingPanel() {
        var browser = sideBar.runsBrowserItem.browser
        var model = browser.folderListModel
        rangeSpy.clear()
        var configurations = []
        var recorder = function (name) { configurations.push(name) }
        JolSM.configureCharts.connect(recorder)

        var row = browser.listView.itemAtIndex(1)
        finishedSpy.clear()
        mouseClick(row)
        verify(browser.triggeredOpenRun)
        finishedSpy.wait(60000)
        // The selection reset renders without a configuration name first.
        tryVerify(function () { return configurations.filter(function (name) { return name !== "" }).length >= 2 }, 10000)
        JolSM.configureCharts.disconnect(recorder)
        configurations = configurations.filter(function (name) { return name !== "" })

        verify(!browser.triggeredOpenRun)
        verify(!page.loadingPanel.visible)
        compare(configurations, ["suspension", "travel"])
        compare(window.title, UiSettings.appName + " v" + UiSettings.appVersion + " - bike")
        tryVerify(function () { return row.checked })
        verify(!browser.listView.itemAtIndex(2).checked)
        compare(JolSM.activeState, "idle")
        shot("mainwindow-bike")
    }

    // A file that is refused or cannot be read leaves the open run open, whole: its title,
    // its address and its row in the runs browser stay its own, and the loading panel goes.
    function test_06_loadingPanelAndFailedRead_data() {
        return [
            { tag: "truncated header", kind: "bad-truncated-header", name: "broken.jol" },
            { tag: "empty file", text: "", name: "empty.jol" },
            { tag: "random bytes", text: "\u0017\u00f3k\u0002Z\u0091\u00ee\u0003 not a run file \u0088\u0001", name: "random.jol" },
            { tag: "refused suffix", text: "not a run", name: "refused.hvr", refused: true }
        ]
    }

    function test_06_loadingPanelAndFailedRead(data) {
        var browser = sideBar.runsBrowserItem.browser
        var bikeUrl = TestSupport.fileUrl(runsFolder + "/bike.jol")
        if (Jol.run.mainData.runPath.toString() !== bikeUrl.toString())
            openRun("bike.jol", browser)
        var badFolder = TestSupport.makeFolder("main window bad runs")
        var bad = badFolder + "/" + data.name
        if (data.kind)
            compare(TestSupport.writeRun(badFolder, data.name.replace(".jol", ""), data.kind), bad)
        else
            verify(TestSupport.writeText(bad, data.text))
        var title = UiSettings.appName + " v" + UiSettings.appVersion + " - bike"
        compare(window.title, title)
        stoppedSpy.clear()
        finishedSpy.clear()
        Jol.openRun(TestSupport.fileUrl(bad))
        if (!data.refused)
            stoppedSpy.wait(30000)
        tryVerify(function () { return page.messageDialog.visible })
        page.messageDialog.close()
        compare(page.loadingPanel.message, "Reading run data")
        verify(!page.loadingPanel.visible)
        // The run read before is computed again from its store, under its own name.
        tryVerify(function () { return !Jol.run.mainData.loading }, 60000)
        verify(Jol.run.mainData.isOpen)
        compare(Jol.run.mainData.runPath.toString(), bikeUrl.toString())
        compare(window.title, title)
        compare(Jol.run.name, "bike")
        var rows = 0
        for (var i = 0; i < browser.listView.count; ++i) {
            var row = browser.listView.itemAtIndex(i)
            if (row && row.checked) {
                ++rows
                compare(browser.folderListModel.get(i, "fileName"), "bike.jol")
            }
        }
        compare(rows, 1)
    }

    function test_07_viewSwitchingFollowsTheMapPanelTable() {
        var notesButton = sideBar.viewButton(JolViews.NotesView)
        var stackButton = sideBar.viewButton(JolViews.StackView)
        mouseClick(notesButton)
        compare(UiLogic.currentView, JolViews.NotesView)
        verify(!UiLogic.mapAltPanelVisible)
        tryCompare(page.viewStack, "currentItem", page.viewPages[JolViews.NotesView])

        // Collapsing by hand, then back to the stack view: shown again.
        mouseClick(stackButton)
        verify(UiLogic.mapAltPanelVisible)
        UiLogic.mapAltPanelVisible = false
        mouseClick(sideBar.viewButton(JolViews.SuspensionView))
        verify(UiLogic.mapAltPanelVisible)
        mouseClick(stackButton)
        tryCompare(page.viewStack, "currentItem", page.viewPages[JolViews.StackView])

        // The already checked button does nothing.
        var injected = 0
        var counter = function () { injected++ }
        JolSM.inject.connect(counter)
        mouseClick(stackButton)
        JolSM.inject.disconnect(counter)
        compare(injected, 0)
        verify(stackButton.checked)
    }

    function test_08_viewButtonsFollowTheFeatureTables_data() {
        return [
            { tag: "bike", file: "bike.jol", entry: "Default", extAcc: true },
            { tag: "two connectors", file: "korven2.jol", entry: "KORVEN-V3-2CONN", extAcc: false },
            { tag: "timing device", file: "timing.chr", entry: "PELDRIN", extAcc: false }
        ]
    }

    readonly property var suspensionViews: ["SuspensionView", "PositionDistView", "VelocityDistView", "DynamicBalanceView",
                                            "PosVsVeloView", "StrokeLengthView", "AutoTuningView", "FrequencyAnalysisView"]

    function test_08_viewButtonsFollowTheFeatureTables(data) {
        // Away from the stack view first: a new unit brings the user back to it.
        mouseClick(sideBar.viewButton(JolViews.SummaryView))
        openRun(data.file, sideBar.runsBrowserItem.browser)
        // A unit of another kind brings the user back to the stack view.
        if (data.tag === "timing device")
            verify(sideBar.viewButton(JolViews.StackView).checked)
        var table = readJson("qrc:/Management/ViewsAvailability.json")[data.entry]
        verify(table)
        for (var i = 0; i < sideBar.viewEntries.length; ++i) {
            var entry = sideBar.viewEntries[i]
            var button = sideBar.viewButton(entry.view)
            var expected = table[entry.key]
            compare(button.enabled, expected.enabled, entry.key)
            var visible = expected.visible
            if (entry.view === JolViews.AccelerometerDistView) {
                var any = false
                for (var n = 1; n <= 8; ++n)
                    any = any || ChartsVisibMgr["extAcc100g" + n] || ChartsVisibMgr["extAcc200g" + n]
                visible = visible && any
            }
            // A view of the suspensions' travel is offered for a run with a suspension.
            if (suspensionViews.indexOf(entry.key) >= 0)
                visible = visible && (ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3 || ChartsVisibMgr.susp4)
            compare(button.visible, visible, entry.key)
        }
        var controls = readJson("qrc:/Management/RunControlsAvailability.json")
        var controlsEntry = controls[data.entry === "PELDRIN" ? "PELDRIN" : "Default"]
        compare(sideBar.runControls.suspensionButton.parent.enabled, controlsEntry.SuspWheelSection)
        compare(sideBar.runControls.percentButton.parent.enabled, controlsEntry.TravelSection)
        compare(sideBar.runControls.leverageButton.enabled, controlsEntry.LeveragePlotter)
        compare(sideBar.runControls.lapButton.enabled, controlsEntry.LapManager)
        compare(sideBar.moreOptionsItem.button.enabled, controlsEntry.MoreOptionsPanel)
        shot("mainwindow-" + data.tag.replace(" ", "-"))
    }

    function test_09_accelerometerButtonHiddenWithoutExternalAccelerometers() {
        var button = sideBar.viewButton(JolViews.AccelerometerDistView)
        var saved = FeatureMgr.views
        var views = JSON.parse(JSON.stringify(saved))
        views.AccelerometerDistView = { enabled: true, visible: true }
        FeatureMgr.views = views
        for (var n = 1; n <= 8; ++n) {
            ChartsVisibMgr["extAcc100g" + n] = false
            ChartsVisibMgr["extAcc200g" + n] = false
        }
        ChartsVisibMgr.visibilityChanged()
        verify(!button.visible)
        ChartsVisibMgr.extAcc200g3 = true
        ChartsVisibMgr.visibilityChanged()
        verify(button.visible)
        FeatureMgr.views = saved
    }

    function test_10_travelChangesRenderAgain() {
        openRun("bike.jol", sideBar.runsBrowserItem.browser)
        var configurations = []
        var recorder = function (name) { configurations.push(name) }
        JolSM.configureCharts.connect(recorder)
        var type = CppUiLogic.suspTravelType
        mouseClick(sideBar.runControls.wheelButton)
        mouseClick(sideBar.runControls.suspensionButton)
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        JolSM.configureCharts.disconnect(recorder)
        var expected = []
        if (type !== SuspTravelType.Wheel)
            expected.push("suspension")
        expected.push("suspension", "travel", "travel")
        compare(configurations, expected)
        verify(sideBar.runControls.suspensionButton.checked)
        verify(!sideBar.runControls.wheelButton.checked)
    }

    // A side-bar button that shows a state (travel type and unit, leverage, laps) keeps showing
    // it when clicked again: a click never toggles it away from what it shows.
    function test_10b_stateButtonsStayOnTheirState() {
        openRun("bike.jol", sideBar.runsBrowserItem.browser)
        var controls = sideBar.runControls
        var pairs = [[controls.suspensionButton, controls.wheelButton],
                     [controls.percentButton, controls.millimButton]]
        for (var p = 0; p < pairs.length; ++p) {
            for (var round = 0; round < 2; ++round) {
                for (var b = 0; b < 2; ++b) {
                    var button = pairs[p][b]
                    var other = pairs[p][1 - b]
                    mouseClick(button)
                    verify(button.checked, button.text + " after its first click, round " + round)
                    mouseClick(button)
                    verify(button.checked, button.text + " clicked again, round " + round)
                    verify(!other.checked, other.text + " beside it, round " + round)
                }
            }
        }
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        verify(controls.suspensionButton.checked && !controls.wheelButton.checked)
        verify(controls.percentButton.checked && !controls.millimButton.checked)
    }

    function test_11_collapsedBarOpensPanelsAsPopups() {
        UiSettings.leftBarCollapsed = true
        tryCompare(sideBar, "width", UiSettings.unitHeight)
        verify(!sideBar.runControls.visible)
        mouseClick(sideBar.moreOptionsItem.button)
        var popup = Fixture.find(page, function (o) { return o.externalPanel === true })
        verify(popup)
        tryVerify(function () { return popup.visible && popup.height > 0 })
        verify(sideBar.moreOptionsItem.button.checked)
        shot("mainwindow-collapsed-run-data")
        // A press outside closes it.
        mouseClick(page, page.width - 20, page.height - 20)
        tryVerify(function () { return !sideBar.moreOptionsItem.button.checked })

        mouseClick(sideBar.runsBrowserItem.button)
        var popupBrowser = Fixture.find(page, function (o) { return o.headerNeeded === true })
        tryVerify(function () { return popupBrowser.visible })
        verify(sideBar.runsBrowserItem.button.checked)
        shot("mainwindow-collapsed-runs-browser")
        mouseClick(page, page.width - 20, page.height - 20)
        tryVerify(function () { return !sideBar.runsBrowserItem.button.checked })
        UiSettings.leftBarCollapsed = false
        tryCompare(sideBar, "width", UiSettings.leftBarOpenedWidth)
    }

    function test_02b_runDataPanelWithoutRunShowsDashes() {
        var panel = sideBar.moreOptionsItem.panel
        mouseClick(sideBar.moreOptionsItem.button)
        tryVerify(function () { return panel.visible && panel.height > 0 })
        verify(sideBar.moreOptionsItem.button.checked)
        var texts = []
        Fixture.find(panel, function (o) {
            if (o.dataTxt !== undefined && o.visible)
                texts.push(o.dataTxt)
            return false
        })
        verify(texts.length >= 4, texts.length)
        for (var i = 0; i < texts.length; ++i)
            verify(texts[i] === "- - mm" || texts[i] === "- - in", texts[i])
        mouseClick(sideBar.moreOptionsItem.button)
        tryVerify(function () { return !panel.visible })
    }

    // Messages that come together are all shown, one after another in the order they came.
    function test_13_messageBoxTakesTextAndIcon_data() {
        return [
            { tag: "one", messages: [["Something went wrong", 3]] },
            { tag: "two", messages: [["The comparison run is of another vehicle type.", 2],
                                     ["The leverage table is too short.", 2]] },
            { tag: "three", messages: [["First", 1], ["Second", 3], ["Third", 2]] }
        ]
    }

    function test_13_messageBoxTakesTextAndIcon(data) {
        for (var i = 0; i < data.messages.length; ++i)
            Jol.showMessageDialog(data.messages[i][0], data.messages[i][1])
        for (var j = 0; j < data.messages.length; ++j) {
            tryVerify(function () { return page.messageDialog.visible })
            compare(page.messageDialog.text, data.messages[j][0])
            compare(page.messageDialog.icon, data.messages[j][1])
            page.messageDialog.close()
        }
        verify(!page.messageDialog.visible)
    }

    // The report belongs to the run that is read whole: while another run is being read the
    // command is not offered and asks nothing; once it is read, the report takes its name.
    function test_16_reportWaitsForTheRunBeingRead() {
        openRun("bike.jol", sideBar.runsBrowserItem.browser)
        var command = entry("Export Report as PDF")
        verify(command.enabled)
        verify(Jol.run.exportReport.reportFileName().indexOf("JOL-Report_bike") === 0)
        finishedSpy.clear()
        TestSupport.holdPool()
        var second = TestSupport.writeRun(runsFolder, "second", "v3-mtb")
        verify(second !== "")
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(second))
        verify(Jol.run.mainData.loading)
        verify(!command.enabled)
        var warnings = TestSupport.warningCount()
        keyClick(Qt.Key_P, Qt.ControlModifier)
        Jol.run.exportReport.invokeExport()
        compare(TestSupport.warningCount(), warnings, "no save dialog is asked for")
        verify(!Jol.run.exportReport.generatingPDF)
        TestSupport.releasePool()
        finishedSpy.wait(60000)
        tryVerify(function () { return !Jol.run.mainData.loading })
        tryVerify(function () { return !page.loadingPanel.visible })
        verify(command.enabled)
        verify(Jol.run.exportReport.reportFileName().indexOf("JOL-Report_second") === 0,
               Jol.run.exportReport.reportFileName())
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // Messages carry names from outside (runs, files, the unit): every text of the box shows
    // them as written, never as markup.
    function test_13b_messageBoxShowsPlainText_data() {
        return [
            { tag: "plain", text: "Something went wrong" },
            { tag: "rich text", text: "<h1>BIG RUN.jol</h1> could not be read" },
            { tag: "entities", text: "a &amp; b &lt;i&gt; &#60;x&#62;.jol" },
            { tag: "line break and control characters", text: "<b>two</b>\nlines\u0007\u001b[31m.jol" }
        ]
    }
    function test_13b_messageBoxShowsPlainText(data) {
        Jol.showMessageDialog(data.text, 3)
        var box = page.messageDialog
        compare(box.text, data.text)
        compare(box.icon, 3)
        tryVerify(function () { return box.opened })
        var shown = Fixture.byName(box.contentItem, "messageText")
        compare(shown.text, data.text)
        // The message and the title, which a message may also be given.
        var texts = []
        Fixture.find(box.contentItem, function (o) {
            if (o.textFormat !== undefined && (o.text === data.text || o.text === box.title))
                texts.push(o)
            return false
        })
        compare(texts.length, 2)
        for (var i = 0; i < texts.length; ++i)
            compare(texts[i].textFormat, Text.PlainText, texts[i].text)
        box.close()
        tryVerify(function () { return !box.visible })
    }

    readonly property var exportEntries: [
        { text: "Export raw data as CSV file", feature: "ExportRawDataAsCsv" },
        { text: "Export raw data selection as CSV file", feature: "ExportRawDataAsCsv" },
        { text: "Export Summary data as Excel file", feature: "ExportSummaryAsExcel" },
        { text: "Export Report as PDF", feature: "ExportReportAsPdf" },
        { text: "Export selection for video overlay", feature: "ExportForVideoOverlay" },
        { text: "Export data for Linkage software simulation", feature: "ExportForLinkageSoftware" }
    ]
    readonly property var alwaysEnabled: ["Open Run", "Settings", "Quit", "Report Preferences ...",
        "Open spring calculator", "Show Map/Altitude", "Full Screen", "Our website", "Online store",
        "Resources", "About us", "Check for updates"]

    function entry(text) {
        var found = Fixture.menuEntry(window.menuBar, text)
        verify(found, text)
        return found
    }

    function test_02c_menusWithoutRun() {
        compare(window.menuBar.count, 7)
        for (var i = 0; i < exportEntries.length; ++i)
            verify(!entry(exportEntries[i].text).enabled, exportEntries[i].text)
        verify(!entry("Save selection as new .jol file").enabled)
        verify(!entry("Save selection without stops as new .jol file").enabled)
        verify(!entry("Video overlay manual and resources").enabled)
        verify(!entry("Version " + UiSettings.appVersion).enabled)
        for (var j = 0; j < alwaysEnabled.length; ++j)
            verify(entry(alwaysEnabled[j]).enabled, alwaysEnabled[j])
    }

    function test_02d_linkageLauncherAskedAtEachOpening() {
        var menu = Fixture.menuByTitle(window.menuBar, "Linkage")
        menu.open()
        tryVerify(function () { return menu.opened })
        var launcher = entry("Launch Linkage software (Not installed)")
        compare(launcher.enabled, JolSettings.isLinkageSoftwareInstalled())
        menu.close()
    }

    function test_02e_menuCommandsReachTheirHandlers() {
        var reportPopup = Fixture.find(page, function (o) { return o.title === "Report preferences" })
        entry("Report Preferences ...").triggered()
        tryVerify(function () { return reportPopup.opened })
        reportPopup.close()
        var springPopup = Fixture.find(page, function (o) { return o.title === "Spring calculator" })
        entry("Open spring calculator").triggered()
        tryVerify(function () { return springPopup.opened })
        springPopup.close()
        tryVerify(function () { return !springPopup.visible })
        var panelWasShown = UiLogic.mapAltPanelVisible
        entry("Show Map/Altitude").triggered()
        compare(UiLogic.mapAltPanelVisible, !panelWasShown)
        entry("Show Map/Altitude").triggered()
        compare(UiLogic.mapAltPanelVisible, panelWasShown)
    }

    // A menu closed with Esc leaves the bar ready: the first click on another title opens its
    // menu.
    function test_02f_menuTitleOpensAfterEscape() {
        var bar = window.menuBar
        var fileMenu = Fixture.menuByTitle(bar, "File")
        var exportMenu = Fixture.menuByTitle(bar, "Export")
        var fileTitle = bar.itemAt(0), exportTitle = bar.itemAt(1)
        mouseMove(fileTitle)
        mouseClick(fileTitle)
        tryVerify(function () { return fileMenu.opened })
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return !fileMenu.visible })
        // The pointer goes to the next title and clicks it: its menu opens and stays open.
        mouseMove(exportTitle)
        mouseClick(exportTitle)
        tryVerify(function () { return exportMenu.opened }, 2000, "the Export menu opens on the first click")
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return !exportMenu.visible })
        mouseMove(fileTitle)
        mouseClick(fileTitle)
        tryVerify(function () { return fileMenu.opened }, 2000, "the File menu opens on the first click")
        // A click on the open menu's own title closes it.
        mouseClick(fileTitle)
        tryVerify(function () { return !fileMenu.visible })
        mouseMove(window.contentItem, window.width - 5, window.height - 5)
    }

    function test_14_menusWithRunFollowTheMenuFeatures() {
        openRun("bike.jol", sideBar.runsBrowserItem.browser)
        var features = FeatureMgr.menu
        for (var i = 0; i < exportEntries.length; ++i)
            compare(entry(exportEntries[i].text).enabled, features[exportEntries[i].feature] === true, exportEntries[i].text)
        verify(entry("Save selection as new .jol file").enabled)
        verify(entry("Video overlay manual and resources").enabled)

        // A unit whose menu features are all false.
        var table = readJson("qrc:/Management/MenuFeaturesAvailability.json")
        FeatureMgr.menu = table["KORVEN-V3-2CONN"]
        for (var j = 0; j < exportEntries.length; ++j)
            verify(!entry(exportEntries[j].text).enabled, exportEntries[j].text)
        verify(entry("Report Preferences ...").enabled)
        FeatureMgr.menu = features
    }

    // A menu entry that opens a file dialog lets the window draw itself without the menu
    // first: the dialog never opens over the menu's last picture.
    function test_14b_dialogOpensOverARepaintedWindow() {
        var exportMenu = Fixture.menuByTitle(window.menuBar, "Export")
        var frames = 0
        var count = function () { ++frames }
        window.frameSwapped.connect(count)
        TestSupport.expectSavePath("")
        mouseClick(window.menuBar.itemAt(1))
        tryVerify(function () { return exportMenu.opened })
        var item = entry("Export raw data as CSV file")
        verify(item.enabled)
        mouseClick(item)
        var framesAtClick = frames
        verify(!exportMenu.visible)
        verify(!TestSupport.promptsAnswered(), "the dialog was asked for before the window was drawn again")
        tryVerify(function () { return TestSupport.promptsAnswered() })
        verify(frames > framesAtClick)
        window.frameSwapped.disconnect(count)
    }

    function test_15_timingRunNamesTheChrSuffix() {
        openRun("timing.chr", sideBar.runsBrowserItem.browser)
        verify(entry("Save selection as new .chr file").enabled)
        verify(entry("Save selection without stops as new .chr file").enabled)
        openRun("bike.jol", sideBar.runsBrowserItem.browser)
        verify(entry("Save selection as new .jol file").enabled)
    }

    // Every window and dialog of the main window closes on Esc, as its Cancel or close button
    // would; the missing-notes question is answered by its buttons only. Enter accepts where a
    // dialog has one obvious action (the message box's OK).
    function test_16_escapeClosesEveryWindowAndDialog_data() {
        return [
            { tag: "settings window", name: "settingsWindow", window: true },
            { tag: "device window", name: "deviceWindow", window: true },
            { tag: "selection preview", name: "selecPreviewDialog", window: true },
            { tag: "report preferences", name: "reportSettingsPopup" },
            { tag: "spring calculator", name: "springCalculatorPopup" },
            { tag: "leverage", name: "leveragePopup" },
            { tag: "lap manager", name: "lapManager" },
            { tag: "message box", name: "message box" },
            { tag: "message box, Enter", name: "message box", key: Qt.Key_Return },
            { tag: "missing notes", name: "missing notes", stays: true }
        ]
    }
    function test_16_escapeClosesEveryWindowAndDialog(data) {
        var target = data.name === "message box" ? page.messageDialog
            : data.name === "missing notes" ? Fixture.find(page, function (o) { return o.title === "Error : missing notes" })
            : Fixture.byName(page, data.name)
        verify(target, data.name)
        if (data.window) {
            // Cancel asks first about colours not saved: none here.
            if (data.name === "settingsWindow")
                Palette.saveCurrentPalette()
            target.show()
            target.requestActivate()
            // The window has the keyboard .
            tryVerify(function () { return target.visible && TestSupport.focusWindow() === target })
        } else {
            if (data.name === "message box")
                Jol.showMessageDialog("A message", 1)
            else if (data.name === "missing notes")
                Jol.run.mainData.notes.triggerMissingNotes({ "SuspTravel1": 0 })
            else
                target.open()
            window.requestActivate()
            tryVerify(function () { return target.opened && TestSupport.focusWindow() === window })
        }
        keyClick(data.key !== undefined ? data.key : Qt.Key_Escape)
        if (data.stays) {
            wait(0)
            verify(target.visible, "Esc is no answer to the missing-notes question")
            target.close()
            tryVerify(function () { return !target.visible })
            return
        }
        tryVerify(function () { return !target.visible }, 5000, data.tag + " closes")
        if (data.window) {
            window.requestActivate()
            tryVerify(function () { return TestSupport.focusWindow() === window })
        }
    }

    // Enter calculates in the spring calculator, with the value just typed.
    function test_17_enterCalculatesTheSpringRate() {
        var popup = Fixture.byName(page, "springCalculatorPopup")
        var calc = Jol.springCalc
        var inputs = { riderWeight: 80, bikeWeight: 15, chainstayLength: 430, wheelbase: 1200, wheelTravel: 150,
                       shockStroke: 60, preload: 1, desiredSag: 25 }
        for (var key in inputs)
            calc[key] = inputs[key]
        popup.open()
        window.requestActivate()
        tryVerify(function () { return popup.opened && TestSupport.focusWindow() === window })
        var field = Fixture.byName(popup.contentItem, "springField_desiredSag")
        verify(field)
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        keyClick(Qt.Key_3)
        keyClick(Qt.Key_0)
        compare(calc.calcSpringRate_Nmm, 0)
        keyClick(Qt.Key_Return)
        compare(calc.desiredSag, 30)
        compare(calc.calcSpringRate_Nmm.toFixed(2), "81.87")
        compare(calc.recommendedSpringRate, 475)
        keyClick(Qt.Key_Enter)
        verify(popup.opened)
        popup.close()
        tryVerify(function () { return !popup.visible })
    }

    // The messages that name the file, in the real window: a read error with its code, file and
    // cause; a run file cut short; an export written. Pictures for review in the artifacts.
    function test_18_messagesNameTheFile() {
        var box = page.messageDialog
        var hvr = runsFolder + "/odd.hvr"
        verify(TestSupport.writeText(hvr, "not a run"))
        Jol.openRun(TestSupport.fileUrl(hvr))
        tryVerify(function () { return box.opened })
        compare(box.text, "Error while reading the run, please contact your administrator for further informations."
                + "\nError code : ERR_003\n" + hvr
                + ": \".hvr\" is a suffix this program does not open (it opens .jol, .jolOpen, .jolV, .chr).")
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/message-read-error.png"))
        box.close()
        tryVerify(function () { return !box.visible })

        // Warnings and confirmations are recorded by the tests' prompts; shown here as the program
        // shows them.
        verify(TestSupport.writeRunSpec(runsFolder, "cut", "v3-mtb", { samples: 4000, damage: "missingEndMarker" }) !== "")
        TestSupport.clearQuestionsAndMessages()
        openRun("cut.jol", sideBar.runsBrowserItem.browser)
        var told = TestSupport.messages()
        compare(told.length, 1)
        verify(told[0].indexOf("The run file " + runsFolder + "/cut.jol is incomplete: it ends at byte ") === 0, told[0])
        Jol.showMessageDialog(told[0], 2)
        tryVerify(function () { return box.opened })
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/message-cut-run.png"))
        box.close()
        tryVerify(function () { return !box.visible })

        var csv = runsFolder + "/exported.csv"
        TestSupport.clearQuestionsAndMessages()
        TestSupport.expectSavePath(csv)
        Jol.run.exportRun.invokeExport(ExportRunType.AsCSV)
        tryVerify(function () { return TestSupport.messages().length === 1 }, 60000)
        compare(TestSupport.messages()[0], "The export was written to " + csv + ".")
        Jol.showMessageDialog(TestSupport.messages()[0], 1)
        tryVerify(function () { return box.opened })
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/message-export-written.png"))
        box.close()
        tryVerify(function () { return !box.visible })

        // A failed export: the Part's sentence, then the file and why.
        TestSupport.expectSavePath(runsFolder + "/gone/exported.csv")
        Jol.run.exportRun.invokeExport(ExportRunType.AsCSV)
        tryVerify(function () { return box.opened })
        compare(box.text, "Export failed, Please make sure it is not open in any other program.\n" + runsFolder
                + "/gone/exported.csv was not written: the folder " + runsFolder + "/gone does not exist.")
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/message-export-failed.png"))
        box.close()
        tryVerify(function () { return !box.visible })
    }
}
