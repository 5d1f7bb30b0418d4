import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The real main window and settings window laid out as on screens of 1366 x 768, 1600 x 900 and
// 1920 x 1080 (96 dpi, the window full screen): every single-line field shows its whole text
// line, and the palette page's captions and the side bar's texts are not cut.
TestCase {
    id: testCase
    name: "WindowFit"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var settings: null

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    // Every object below root for which test() holds.
    function findAll(root, test) {
        var found = []
        Fixture.walk(root, function (o) {
            if (test(o))
                found.push(o)
            return false
        }, false)
        return found
    }

    function isTextField(o) {
        return o.echoMode !== undefined && o.placeholderText !== undefined && o.tooltipTxt !== undefined
    }

    function describe(o) {
        return (o.objectName || "") + " '" + (o.text || o.placeholderText || "") + "'"
    }

    // A single-line field whose content area is lower than its text line cuts the text.
    function checkFields(root, where) {
        var fields = findAll(root, function (o) { return isTextField(o) && o.visible && o.width > 0 })
        verify(fields.length > 0, "no fields in " + where)
        for (var i = 0; i < fields.length; ++i) {
            var f = fields[i]
            var room = f.height - f.topPadding - f.bottomPadding
            verify(room + 0.5 >= f.contentHeight,
                   where + ": " + describe(f) + " has " + room + " px for a line of " + f.contentHeight)
        }
        return fields.length
    }

    function layOutAs(width, height) {
        UiSettings.screenWidth = width
        UiSettings.screenHeight = height
        window.width = width
        window.height = height
        tryCompare(window, "width", width)
        tryCompare(window, "height", height)
        waitForRendering(window.contentItem)
    }

    function initTestCase() {
        var folder = TestSupport.makeFolder("fit runs")
        var run = TestSupport.writeRun(folder, "bike", "v3-mtb")
        verify(run !== "")
        JolSettings.defaultRunsRootPath = folder

        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(window.contentItem, "sideBar")
        settings = Fixture.find(page, function (o) { return o.objectName === "settingsWindow" })
        verify(settings)

        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(run))
        finishedSpy.wait(60000)
        tryVerify(function () { return !page.loadingPanel.visible })
    }

    function cleanupTestCase() {
        settings.close()
        window.destroy()
    }

    function sizes() {
        return [
            { tag: "1366x768", width: 1366, height: 768 },
            { tag: "1600x900", width: 1600, height: 900 },
            { tag: "1920x1080", width: 1920, height: 1080 }
        ]
    }

    function test_1_notesFields_data() { return sizes() }
    function test_1_notesFields(data) {
        layOutAs(data.width, data.height)
        sideBar.viewButton(JolViews.NotesView).checked = true
        tryCompare(UiLogic, "currentView", JolViews.NotesView)
        tryVerify(function () { return !page.viewStack.busy })
        // The notes document is built asynchronously: measure it once it is whole.
        var loader = Fixture.byName(page.viewStack.currentItem, "notesDocumentLoader")
        verify(loader)
        tryCompare(loader, "status", Loader.Ready, 30000)
        waitForRendering(window.contentItem)
        checkFields(page.viewStack.currentItem, "notes view at " + data.tag)
        TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-notes-" + data.tag + ".png")
    }

    function test_2_settingsFields_data() { return sizes() }
    function test_2_settingsFields(data) {
        layOutAs(data.width, data.height)
        settings.show()
        tryVerify(function () { return settings.visible })
        settings.width = data.width / 2
        settings.height = 0.6 * data.height
        var total = 0
        for (var i = 0; i < settings.pageButtons.length; ++i) {
            settings.pageButtons[i].checked = true
            waitForRendering(settings.contentItem)
            total += findAll(settings.contentItem, function (o) { return isTextField(o) && o.visible }).length
        }
        // The sensors and axis-scale pages hold the fields; check each page while it is shown.
        settings.pageButtons[1].checked = true
        waitForRendering(settings.contentItem)
        checkFields(settings.contentItem, "sensors page at " + data.tag)
        settings.pageButtons[3].checked = true
        waitForRendering(settings.contentItem)
        checkFields(settings.contentItem, "axis-scale page at " + data.tag)
        verify(total > 0)
        settings.close()
    }

    function test_3_paletteCaptionsFit() {
        layOutAs(1600, 900)
        settings.show()
        tryVerify(function () { return settings.visible })
        settings.pageButtons[2].checked = true
        waitForRendering(settings.contentItem)
        var captions = findAll(settings.contentItem, function (o) {
            return o.objectName === "paletteCaptionMain" || o.objectName === "paletteCaptionComparison"
        })
        verify(captions.length >= 2)
        for (var i = 0; i < captions.length; ++i) {
            var c = captions[i]
            verify(c.text === "Main run" || c.text === "Comparison run", c.text)
            verify(c.contentWidth <= c.width + 0.5, c.text + " is " + c.contentWidth + " wide in " + c.width)
            verify(c.contentHeight <= c.height + 0.5, c.text + " is " + c.contentHeight + " high in " + c.height)
        }
        // The colour swatches are large enough to see the colour.
        var swatches = findAll(settings.contentItem, function (o) { return o.objectName === "colourSwatch" && o.visible })
        verify(swatches.length > 0)
        for (var s = 0; s < swatches.length; ++s)
            verify(swatches[s].width >= 12 && swatches[s].height >= 12, "swatch " + swatches[s].width)
        settings.close()
    }

    function test_4_sideBarTextsFit() {
        layOutAs(1600, 900)
        waitForRendering(window.contentItem)
        var texts = findAll(sideBar, function (o) {
            return o.truncated !== undefined && o.elide !== undefined && o.visible && o.width > 0 && o.text !== ""
        })
        verify(texts.length > 10)
        var cut = []
        for (var i = 0; i < texts.length; ++i) {
            if (texts[i].truncated)
                cut.push(texts[i].text)
        }
        compare(cut, [])
    }

    function test_5_sideBarScrollsAtTheMinimumSize() {
        UiSettings.screenWidth = 1920
        UiSettings.screenHeight = 1080
        window.width = 960
        window.height = 540
        tryCompare(window, "height", 540)
        waitForRendering(window.contentItem)
        var flick = sideBar.flickable
        verify(flick.contentHeight > flick.height)
        // The scroll bar shows that the view buttons lie further down.
        verify(sideBar.scrollBar.visible)
        compare(sideBar.scrollBar.policy, ScrollBar.AlwaysOn)
        verify(sideBar.scrollBar.size < 1)
        // The runs list gives way to the buttons below it; the view buttons are reached by
        // scrolling.
        var browser = sideBar.runsBrowserItem.browser
        tryVerify(function () { return browser.height <= flick.height / 3 + 0.5 }, 5000,
                  "runs list " + browser.height + " px in a bar of " + flick.height)
        var notes = sideBar.viewButton(JolViews.NotesView)
        verify(notes.mapToItem(flick, 0, 0).y + notes.height > flick.height)
        TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-minimum.png")
    }

    function shownTooltips(root) {
        return findAll(root, function (o) {
            return o.delay !== undefined && o.timeout !== undefined && o.visible && o.text !== ""
        }).map(function (t) { return t.text })
    }

    function test_6_paletteTooltipsDoNotOutliveTheirHover() {
        layOutAs(1600, 900)
        settings.show()
        tryVerify(function () { return settings.visible })
        settings.pageButtons[2].checked = true
        waitForRendering(settings.contentItem)
        var swatches = findAll(settings.contentItem, function (o) { return o.objectName === "colourSwatch" && o.visible })
        verify(swatches.length > 1)
        mouseMove(swatches[0], 5, 5)
        tryVerify(function () { return shownTooltips(settings.contentItem).length === 1 })

        // The window closed under the pointer: opened again, no tip is left over the page.
        settings.close()
        settings.show()
        tryVerify(function () { return settings.visible })
        waitForRendering(settings.contentItem)
        wait(700) // longer than the tip's delay: a left-over tip would be shown by now
        compare(shownTooltips(settings.contentItem), [])

        // A click opens the colour dialog: the tip goes.
        mouseMove(swatches[1], 5, 5)
        tryVerify(function () { return shownTooltips(settings.contentItem).length === 1 })
        mouseClick(swatches[1], 5, 5)
        tryCompare(settings.pagePalette, "colorPickerInstanceIsOpen", true)
        compare(shownTooltips(settings.contentItem), [])
        settings.close()
        settings.pagePalette.colorPickerInstanceIsOpen = false
    }

    function test_7_runDataHeadingsAndMessageBoxUseThePalette() {
        layOutAs(1600, 900)
        settings.close()
        sideBar.moreOptionsItem.button.clicked()
        var heading = Fixture.find(sideBar, function (o) { return o.text === "Fork - Front" })
        verify(heading)
        tryVerify(function () { return heading.visible })
        verify(!Qt.colorEqual(heading.color, Palette.background))
        verify(!Qt.colorEqual(heading.color, Palette.secondBackground))
        TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-rundata.png")
        sideBar.moreOptionsItem.button.clicked()

        var text = "Error while reading the run, please contact your administrator for further informations.\nError code : ERR_002"
        Jol.showMessageDialog(text, 3)
        var box = page.messageDialog
        tryVerify(function () { return box.opened })
        compare(box.text, text)
        compare(box.title, UiSettings.appName)
        verify(Qt.colorEqual(box.background.color, Palette.secondBackground))
        var shown = Fixture.byName(box.contentItem, "messageText")
        compare(shown.text, text)
        compare(shown.lineCount >= 2, true)
        TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-messagebox.png")
        mouseClick(Fixture.byName(box.contentItem, "messageOk"))
        tryVerify(function () { return !box.visible })
    }
}
