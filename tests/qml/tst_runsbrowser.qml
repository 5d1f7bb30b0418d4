import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The runs browser of the real main window over a runs folder whose names need escaping in a
// file address: listing, walking into a folder and back, opening a run, following the disk.
TestCase {
    id: testCase
    name: "RunsBrowser"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var browser: null
    property var model: null
    property string runsFolder: ""
    property string lapsFolder: ""

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    function initTestCase() {
        runsFolder = TestSupport.makeFolder("runs #1")
        verify(runsFolder !== "")
        lapsFolder = TestSupport.makeFolder("runs #1/laps #2 100%")
        verify(lapsFolder !== "")
        verify(TestSupport.makeFolder("runs #1/2024") !== "")
        verify(TestSupport.writeRun(runsFolder, "bike", "v3-mtb") !== "")
        verify(TestSupport.writeRun(lapsFolder, "climb?3 Ü", "v3-mtb") !== "")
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
        browser = sideBar.runsBrowserItem.browser
        model = browser.folderListModel
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function rowNames() {
        var names = []
        for (var i = 0; i < model.count; ++i)
            names.push(model.get(i, "fileName"))
        return names
    }

    function expectRows(expected) {
        // Waits for the rows, then compares them, so a failure shows what was listed.
        for (var waited = 0; waited < 5000 && JSON.stringify(rowNames()) !== JSON.stringify(expected); waited += 50)
            wait(50)
        compare(rowNames(), expected)
    }

    function row(name) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i, "fileName") === name) {
                browser.listView.positionViewAtIndex(i, ListView.Contain)
                return browser.listView.itemAtIndex(i)
            }
        }
        return null
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(window, path), path)
        return path
    }

    function test_01_listsTheRunsRootFolder() {
        tryCompare(model, "status", RunsFolderModel.Ready)
        compare(model.folder, TestSupport.fileUrl(runsFolder))
        expectRows(["2024", "laps #2 100%", "bike.jol"])
        compare(model.get(1, "fileIsDir"), true)
        compare(model.get(2, "fileUrl"), TestSupport.fileUrl(runsFolder + "/bike.jol"))
        compare(JolSettings.parseLocalPath(model.folder.toString()), runsFolder)
        compare(browser.fileDialog.nameFilters[0], "JOL Runs (*.jol *.hvr *.jolOpen *.jolV *.chr)")
        // At the runs root the back step does nothing.
        browser.toParentFolder()
        compare(model.folder, TestSupport.fileUrl(runsFolder))
        shot("runsbrowser-root")
    }

    function test_02_aNewRunShowsUp() {
        verify(TestSupport.writeRun(runsFolder, "descent #4", "v3-mtb") !== "")
        expectRows(["2024", "laps #2 100%", "bike.jol", "descent #4.jol"])
    }

    function test_03_intoAFolderAndOpenARun() {
        var folderRow = row("laps #2 100%")
        verify(folderRow)
        mouseClick(folderRow)
        tryCompare(model, "folder", TestSupport.fileUrl(lapsFolder))
        compare(UiSettings.runsBrowserPath, TestSupport.fileUrl(lapsFolder).toString())
        expectRows(["climb?3 Ü.jol"])

        var runRow = row("climb?3 Ü.jol")
        verify(runRow)
        finishedSpy.clear()
        mouseClick(runRow)
        verify(browser.triggeredOpenRun)
        finishedSpy.wait(60000)
        tryVerify(function () { return !page.loadingPanel.visible })
        verify(!browser.triggeredOpenRun)
        compare(Jol.run.mainData.runPath, TestSupport.fileUrl(lapsFolder + "/climb?3 Ü.jol"))
        verify(window.title.indexOf(" - climb?3 Ü") > 0, window.title)
        tryVerify(function () { return runRow.checked })
        shot("runsbrowser-run-opened")

        browser.toParentFolder()
        tryCompare(model, "folder", TestSupport.fileUrl(runsFolder))
        expectRows(["2024", "laps #2 100%", "bike.jol", "descent #4.jol"])
    }

    function test_04_popupBrowserFollowsTheSameFolder() {
        var folderRow = row("2024")
        mouseClick(folderRow)
        tryCompare(model, "folder", TestSupport.fileUrl(runsFolder + "/2024"))
        tryCompare(model, "count", 0)

        UiSettings.leftBarCollapsed = true
        tryCompare(sideBar, "width", UiSettings.unitHeight)
        mouseClick(sideBar.runsBrowserItem.button)
        var popupBrowser = Fixture.find(page, function (o) { return o.headerNeeded === true })
        verify(popupBrowser)
        tryVerify(function () { return popupBrowser.visible })
        tryCompare(popupBrowser.folderListModel, "folder", TestSupport.fileUrl(runsFolder + "/2024"))
        popupBrowser.toParentFolder()
        tryCompare(popupBrowser.folderListModel, "count", 4)
        compare(model.folder, TestSupport.fileUrl(runsFolder))
        shot("runsbrowser-popup")
        mouseClick(page, page.width - 20, page.height - 20)
        tryVerify(function () { return !sideBar.runsBrowserItem.button.checked })
        UiSettings.leftBarCollapsed = false
        tryCompare(sideBar, "width", UiSettings.leftBarOpenedWidth)
    }

    // A folder shown that goes (renamed, or a file put at its path), and a runs folder that is
    // not there or is a file: the browser says so instead of listing rows that open nothing
    // or showing an empty folder.
    function test_05_folderGoneOrAFile_data() {
        return [
            { tag: "shown folder renamed", change: "rename", text: "The folder \"season 5\" does not exist." },
            { tag: "shown folder renamed, a file in its place", change: "file",
              text: "\"season 6\" is a file, not a folder." },
            { tag: "runs folder that does not exist", change: "missing root",
              text: "The folder \"unmounted\" does not exist." },
            { tag: "runs folder that is a file", change: "file root", text: "\"runs.txt\" is a file, not a folder." }
        ]
    }

    function test_05_folderGoneOrAFile(data) {
        var folder
        if (data.change === "rename" || data.change === "file") {
            folder = runsFolder + "/season " + (data.change === "rename" ? 5 : 6)
            verify(TestSupport.makeFolder("runs #1/season " + (data.change === "rename" ? 5 : 6)) !== "")
            verify(TestSupport.writeRun(folder, "ridge", "v3-mtb") !== "")
            UiSettings.runsBrowserPath = TestSupport.fileUrl(folder).toString()
            expectRows(["ridge.jol"])
            var none = Fixture.byName(browser, "runsFolderProblem")
            verify(!none || !none.visible)
            verify(TestSupport.renamePath(folder, folder + " (2024)"))
            if (data.change === "file")
                verify(TestSupport.writeText(folder, "not a folder"))
        } else {
            folder = runsFolder + (data.change === "missing root" ? "/unmounted" : "/runs.txt")
            if (data.change === "file root")
                verify(TestSupport.writeText(folder, "not a folder"))
            UiSettings.runsBrowserPath = TestSupport.fileUrl(folder).toString()
        }
        // No row is left that would open a file no longer there.
        tryCompare(model, "count", 0)
        var problem = Fixture.byName(browser, "runsFolderProblem")
        verify(problem)
        tryVerify(function () { return problem.visible })
        compare(problem.text, data.text)
        shot("runsbrowser-" + data.change.replace(" ", "-"))
        // The way back is open.
        browser.toParentFolder()
        tryCompare(model, "folder", TestSupport.fileUrl(runsFolder))
        tryVerify(function () { return !problem.visible })
    }
}
