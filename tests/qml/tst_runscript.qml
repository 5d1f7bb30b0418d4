import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The run command's settings step on a new store: the runs browser of the real main window then
// lists the demo runs, and File > Open starts there. A folder the user chose is kept.
TestCase {
    id: testCase
    name: "RunScript"
    when: windowShown

    property var window: null
    property string demoFolder: ""

    function rowNames(model) {
        var names = []
        for (var i = 0; i < model.count; ++i)
            names.push(model.get(i, "fileName"))
        return names
    }

    function initTestCase() {
        // A new store, also when the test runs again in the same home.
        TestSupport.removeStoredSetting("General/DefaultFileBrowserRootPath")
        JolSettings.loadSettings()
        demoFolder = TestSupport.makeFolder("demo runs #1")
        verify(demoFolder !== "")
        verify(TestSupport.writeRun(demoFolder, "bike-run-1", "v3-mtb") !== "")
        verify(TestSupport.writeRun(demoFolder, "car-run", "v3-car") !== "")
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function test_1_settingsStepPointsTheBrowserAtTheDemoRuns() {
        // A new store: the runs folder is the documents folder.
        verify(JolSettings.defaultRunsRootPath !== demoFolder)
        compare(TestSupport.runScript(["--step", "settings"], demoFolder), 0)
        JolSettings.loadSettings()
        compare(JolSettings.defaultRunsRootPath, demoFolder)

        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        tryVerify(function () { return Fixture.byName(window.contentItem, "sideBar") !== null })
        var browser = Fixture.byName(window.contentItem, "sideBar").runsBrowserItem.browser
        var model = browser.folderListModel
        compare(model.folder, TestSupport.fileUrl(demoFolder))
        tryCompare(model, "count", 2)
        compare(rowNames(model), ["bike-run-1.jol", "car-run.jol"])

        // File > Open starts in the runs folder, also after the browser walked elsewhere.
        compare(browser.fileDialog.folder, TestSupport.fileUrl(demoFolder))
        browser.fileDialog.folder = TestSupport.fileUrl(TestSupport.makeFolder("elsewhere"))
        browser.openFileDialog()
        tryCompare(browser.fileDialog, "folder", TestSupport.fileUrl(demoFolder))
        browser.fileDialog.close()
    }

    function test_2_aChosenFolderIsKept() {
        var other = TestSupport.makeFolder("other demo")
        compare(TestSupport.runScript(["--step", "settings"], other), 0)
        JolSettings.loadSettings()
        compare(JolSettings.defaultRunsRootPath, demoFolder)
    }

    function test_3_unknownStepIsRefused() {
        compare(TestSupport.runScript(["--step", "nothing"], demoFolder), 2)
    }
}
