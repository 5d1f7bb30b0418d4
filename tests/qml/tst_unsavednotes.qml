import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// Notes edited in the notes view of the real main window and not saved: asked for before
// another run opens, the window closes or the program quits; Ctrl+S saves them.
TestCase {
    id: testCase
    name: "UnsavedNotes"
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
        id: canceledSpy
        target: Jol.run.mainData.notes
        signalName: "missingNotesCanceled"
    }
    SignalSpy {
        id: filledSpy
        target: Jol.run.mainData.notes
        signalName: "missingNotesFilled"
    }

    function initTestCase() {
        runsFolder = TestSupport.makeFolder("unsaved notes runs")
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
        sideBar = Fixture.byName(page, "sideBar")
    }

    function cleanupTestCase() {
        // The offscreen platform's notes about native dialogs, and about a frame of the window
        // the tests closed, are not ours.
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                && w.indexOf("QBackingStore::flush() called for") !== 0
        }), [])
        window.destroy()
    }

    function popup() {
        return Fixture.find(page, function (o) { return o.title === "Error : missing notes" })
    }

    // A field of the notes document once the document is whole: it is built asynchronously,
    // again after every refill, and a field still being built takes its value when it completes.
    function visibleField(root, name) {
        var loader = Fixture.byName(root, "notesDocumentLoader")
        if (loader && loader.status !== Loader.Ready)
            return null
        return Fixture.find(root, function (o) { return o.objectName === name && o.visible })
    }

    function typeInto(textField, text) {
        Fixture.typeInto(testCase, window, textField, text)
        tryCompare(textField, "text", text)
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(window, path), path)
    }

    function startRun(kind, name) {
        var path = TestSupport.writeRun(runsFolder, name, kind)
        openPath(path)
        return path
    }

    function openPath(path) {
        verify(path !== "")
        finishedSpy.clear()
        stoppedSpy.clear()
        canceledSpy.clear()
        filledSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
    }

    // The fields show, with their text, the notes of the run that is open.
    function shows(name, text) {
        tryVerify(function () {
            var field = visibleField(page, name)
            return field !== null && (field.textField ? field.textField.text : field.text) === text
        }, 120000, name + " shows " + text)
    }

    function riderField() {
        tryVerify(function () { return visibleField(page, "notes_riderName") !== null }, 10000)
        return visibleField(page, "notes_riderName")
    }

    function mainRunIs(path) {
        return Jol.run.mainData.runPath.toString() === TestSupport.fileUrl(path).toString()
    }

    // Edits not saved are asked for before another run opens: cancel keeps the run and the
    // edit, discard opens the other run with the file untouched, save writes them first; no
    // question when nothing changed.
    function test_1_unsavedNotesAreAskedForBeforeAnotherRunOpens() {
        var first = startRun("v3-mtb", "asked first")
        finishedSpy.wait(60000)
        var second = TestSupport.writeRun(runsFolder, "asked second", "v3-mtb")
        var firstBefore = TestSupport.fileDigest(first)
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        var asked = TestSupport.choiceCount()

        openPath(second)
        finishedSpy.wait(60000)
        compare(TestSupport.choiceCount(), asked, "nothing changed, nothing asked")
        verify(mainRunIs(second))
        openPath(first)
        finishedSpy.wait(60000)
        shows("notes_riderName", Jol.run.mainData.notes.notesData.riderName)

        typeInto(riderField().textField, "Kept Rider")
        TestSupport.expectChoice("cancel")
        openPath(second)
        compare(TestSupport.choiceCount(), asked + 1)
        verify(mainRunIs(first))
        compare(riderField().textField.text, "Kept Rider")
        compare(TestSupport.fileDigest(first), firstBefore)

        TestSupport.expectChoice("discard")
        openPath(second)
        finishedSpy.wait(60000)
        compare(TestSupport.choiceCount(), asked + 2)
        verify(mainRunIs(second))
        compare(TestSupport.fileDigest(first), firstBefore)

        openPath(first)
        finishedSpy.wait(60000)
        compare(TestSupport.choiceCount(), asked + 2, "discarded edits are not asked for again")
        shows("notes_riderName", Jol.run.mainData.notes.notesData.riderName)
        verify(Jol.run.mainData.notes.notesData.riderName !== "Kept Rider")
        typeInto(riderField().textField, "Saved Rider")
        TestSupport.expectChoice("save")
        openPath(second)
        finishedSpy.wait(60000)
        compare(TestSupport.choiceCount(), asked + 3)
        verify(TestSupport.fileDigest(first) !== firstBefore)
        openPath(first)
        finishedSpy.wait(60000)
        compare(Jol.run.mainData.notes.notesData.riderName, "Saved Rider")
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    function reopenWindow() {
        window.visible = true
        window.visibility = Window.Windowed
        tryVerify(function () { return window.visible })
    }

    // Closing the window and quitting with Ctrl+Q ask as well: cancel keeps the window and the
    // edits, discard and save let it close, save with the notes written.
    function test_2_closingAndQuittingAskAsWell() {
        var path = startRun("v3-mtb", "closing")
        finishedSpy.wait(60000)
        var before = TestSupport.fileDigest(path)
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        var asked = TestSupport.choiceCount()
        typeInto(riderField().textField, "Closing Rider")

        TestSupport.expectChoice("cancel")
        window.close()
        tryVerify(function () { return TestSupport.choiceCount() === asked + 1 })
        verify(window.visible)
        TestSupport.expectChoice("cancel")
        keyClick(Qt.Key_Q, Qt.ControlModifier)
        tryVerify(function () { return TestSupport.choiceCount() === asked + 2 })
        verify(window.visible)
        compare(riderField().textField.text, "Closing Rider")
        compare(TestSupport.fileDigest(path), before)

        TestSupport.expectChoice("discard")
        keyClick(Qt.Key_Q, Qt.ControlModifier)
        tryVerify(function () { return TestSupport.choiceCount() === asked + 3 })
        tryVerify(function () { return !window.visible })
        compare(TestSupport.fileDigest(path), before)
        reopenWindow()

        typeInto(riderField().textField, "Closing Rider")
        TestSupport.expectChoice("save")
        window.close()
        tryVerify(function () { return TestSupport.choiceCount() === asked + 4 })
        tryVerify(function () { return !window.visible })
        verify(TestSupport.fileDigest(path) !== before)
        compare(Jol.run.mainData.notes.notesData.riderName, "Closing Rider")
        reopenWindow()

        // Nothing changed since: the window closes without a question.
        window.close()
        tryVerify(function () { return !window.visible })
        compare(TestSupport.choiceCount(), asked + 4)
        reopenWindow()
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    // Ctrl+S saves in the notes view and says so.
    function test_3_ctrlSSavesTheNotes() {
        var path = startRun("v3-mtb", "shortcut")
        finishedSpy.wait(60000)
        var before = TestSupport.fileDigest(path)
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        typeInto(riderField().textField, "Shortcut Rider")
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryVerify(function () { return TestSupport.fileDigest(path) !== before })
        compare(Jol.run.mainData.notes.notesData.riderName, "Shortcut Rider")
        verify(Fixture.byName(page, "notesSavedMessage").visible)
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    // The row of the side bar's runs browser in the side bar's runs browser, by file name.
    function browserRow(name) {
        var browser = sideBar.runsBrowserItem.browser
        var model = browser.folderListModel
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i, "fileName") === name) {
                browser.listView.positionViewAtIndex(i, ListView.Contain)
                return browser.listView.itemAtIndex(i)
            }
        }
        return null
    }

    // A click on a row, the pointer coming from outside the list: the tool tip of a row left
    // hovered (a name cut short) lies over the row above it.
    function clickRow(name) {
        mouseMove(window.contentItem, window.width - 5, window.height - 5)
        var row = browserRow(name)
        verify(row, name)
        tryVerify(function () { return !row.hovered })
        mouseClick(row, row.height / 2, row.height / 2)
    }

    // A click on another run answered Cancel keeps the open run: its row stays the one
    // highlighted, under its title, and the clicked row is not highlighted.
    function test_4_cancelKeepsTheHighlightOnTheOpenRun() {
        var first = TestSupport.writeRun(runsFolder, "highlight first", "v3-mtb")
        var second = TestSupport.writeRun(runsFolder, "highlight second", "v3-mtb")
        JolSettings.defaultRunsRootPath = runsFolder
        tryVerify(function () { return browserRow("highlight first.jol") && browserRow("highlight second.jol") })
        var appTitle = UiSettings.appName + " v" + UiSettings.appVersion + " - "
        // Each row has been highlighted once (a button once checked turns checkable).
        var names = ["highlight second", "highlight first"]
        for (var i = 0; i < names.length; ++i) {
            finishedSpy.clear()
            clickRow(names[i] + ".jol")
            finishedSpy.wait(60000)
            // The loading panel takes the clicks until it has gone.
            tryVerify(function () { return !page.loadingPanel.visible })
            tryVerify(function () { return browserRow(names[i] + ".jol").checked })
        }
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        shows("notes_riderName", Jol.run.mainData.notes.notesData.riderName)
        typeInto(riderField().textField, "Highlight Rider")

        var asked = TestSupport.choiceCount()
        TestSupport.expectChoice("cancel")
        clickRow("highlight second.jol")
        compare(TestSupport.choiceCount(), asked + 1)
        verify(mainRunIs(first))
        compare(window.title, appTitle + "highlight first")
        verify(browserRow("highlight first.jol").checked, "the open run's row stays highlighted")
        verify(!browserRow("highlight second.jol").checked, "the row of the run kept out is not highlighted")

        // Discarded, the other run opens and its row alone is highlighted.
        TestSupport.expectChoice("discard")
        finishedSpy.clear()
        clickRow("highlight second.jol")
        finishedSpy.wait(60000)
        tryVerify(function () { return !page.loadingPanel.visible })
        verify(mainRunIs(second))
        tryVerify(function () { return browserRow("highlight second.jol").checked })
        verify(!browserRow("highlight first.jol").checked)
        compare(window.title, appTitle + "highlight second")
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }
}
