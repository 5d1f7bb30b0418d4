import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The real main window and settings window laid out as on screens of 1366 x 768, 1600 x 900 and
// 1920 x 1080 (the window full screen; run at the screen's font dpi and, as a second test, at
// 120 dpi): every single-line field shows its whole text line, the palette page's captions and
// the side bar's texts are not cut, and on every view, tab and report page no shown text is cut
// or lies over another, and every chart's labels are at least 9 px, distinct, never "-0" and
// whole inside the chart.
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
    SignalSpy {
        id: compFinishedSpy
        target: Jol.run.comparData.controller
        signalName: "allCalculationsFinished"
    }
    // The screen's font dpi in the pictures' names (the test runs again at 120 dpi).
    readonly property string dpiTag: "-" + Math.round(Screen.logicalPixelDensity * 25.4) + "dpi"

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

    // The opacity an item is drawn with, its own times its parents'.
    function shownOpacity(o) {
        var opacity = 1
        for (var p = o; p; p = p.parent)
            opacity *= p.opacity
        return opacity
    }
    // The part of an item's painted text the window shows, in window coordinates: its text box
    // placed by its alignment, cut by every clipping parent; null when none of it is shown.
    function shownTextRect(o, top) {
        var w = Math.min(o.contentWidth, o.width), h = Math.min(o.contentHeight, o.height)
        var x = o.horizontalAlignment === Text.AlignRight ? o.width - w
              : o.horizontalAlignment === Text.AlignHCenter ? (o.width - w) / 2 : 0
        var y = o.verticalAlignment === Text.AlignBottom ? o.height - h
              : o.verticalAlignment === Text.AlignVCenter ? (o.height - h) / 2 : 0
        var p0 = o.mapToItem(top, x, y)
        var r = { x: p0.x, y: p0.y, w: w, h: h }
        for (var p = o.parent; p; p = p.parent) {
            if (!p.clip || p.mapToItem === undefined)
                continue
            var c = p.mapToItem(top, 0, 0)
            var x1 = Math.max(r.x, c.x), y1 = Math.max(r.y, c.y)
            var x2 = Math.min(r.x + r.w, c.x + p.width), y2 = Math.min(r.y + r.h, c.y + p.height)
            if (x2 - x1 < 1 || y2 - y1 < 1)
                return null
            r = { x: x1, y: y1, w: x2 - x1, h: y2 - y1 }
        }
        if (r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= top.width || r.y >= top.height)
            return null
        return r
    }
    function isAncestor(a, b) {
        for (var p = b.parent; p; p = p.parent)
            if (p === a)
                return true
        return false
    }
    // The shown items of root's own scene (its item children, not other windows or closed
    // pop-ups) for which test() holds.
    function shownItems(root, test) {
        var found = []
        var queue = [root]
        for (var head = 0; head < queue.length; ++head) {
            var o = queue[head]
            if (!o.visible || o.opacity === 0)
                continue
            if (test(o))
                found.push(o)
            var children = o.children
            for (var i = 0; children && i < children.length; ++i)
                queue.push(children[i])
        }
        return found
    }
    // The texts of root the user sees: their cut ones, and the pairs that lie over each other.
    function textProblems(root, top) {
        var texts = shownItems(root, function (o) {
            return o.truncated !== undefined && o.elide !== undefined && o.contentWidth !== undefined
                    && o.width > 0 && o.height > 0 && String(o.text) !== "" && shownOpacity(o) > 0.05
        })
        var shown = []
        var problems = []
        for (var i = 0; i < texts.length; ++i) {
            var r = shownTextRect(texts[i], top)
            if (!r)
                continue
            if (texts[i].truncated)
                problems.push("cut: '" + texts[i].text + "' (" + Math.round(texts[i].width) + " px wide)")
            shown.push({ item: texts[i], rect: r })
        }
        for (var a = 0; a < shown.length; ++a) {
            for (var b = a + 1; b < shown.length; ++b) {
                var ra = shown[a].rect, rb = shown[b].rect
                var ox = Math.min(ra.x + ra.w, rb.x + rb.w) - Math.max(ra.x, rb.x)
                var oy = Math.min(ra.y + ra.h, rb.y + rb.h) - Math.max(ra.y, rb.y)
                if (ox > 2 && oy > 2 && !isAncestor(shown[a].item, shown[b].item)
                        && !isAncestor(shown[b].item, shown[a].item))
                    problems.push("over each other: '" + shown[a].item.text + "' and '" + shown[b].item.text + "' at "
                                  + [Math.round(ra.x), Math.round(ra.y), Math.round(rb.x), Math.round(rb.y)])
            }
        }
        return problems
    }
    // Every shown chart of root: its labels at least 9 px, each axis' labels distinct, none "-0",
    // none under a chart's tool buttons (their frame is opaque).
    function chartProblems(root) {
        var charts = shownItems(root, function (o) {
            return o.labelPixelSize !== undefined && o.tickLabels !== undefined && o.width > 0
        })
        var tools = shownItems(root, function (o) {
            return o.inReportPicture !== undefined && o.width > 0 && o.height > 0
        }).map(function (o) {
            var p = o.mapToItem(null, 0, 0)
            return { x: p.x, y: p.y, w: o.width, h: o.height }
        })
        var problems = []
        for (var i = 0; i < charts.length; ++i) {
            var c = charts[i]
            var name = c.objectName || c.xLabel || String(c)
            if (c.labelPixelSize < 9)
                problems.push(name + ": labels of " + c.labelPixelSize + " px")
            var labels = c.tickLabels()
            // Every label whole inside the chart: its margin fits the widest one.
            if (labels.cut.length > 0)
                problems.push(name + ": labels cut " + JSON.stringify(labels.cut))
            labels.boxes.forEach(function (l) {
                var p = c.mapToItem(null, l.x, l.y)
                tools.forEach(function (t) {
                    var ox = Math.min(p.x + l.width, t.x + t.w) - Math.max(p.x, t.x)
                    var oy = Math.min(p.y + l.height, t.y + t.h) - Math.max(p.y, t.y)
                    if (ox > 0 && oy > 0)
                        problems.push(name + ": label '" + l.text + "' under tool buttons at "
                                      + [Math.round(p.x), Math.round(p.y)])
                })
            })
            var axes = [labels.x].concat(labels.y)
            for (var a = 0; a < axes.length; ++a) {
                var seen = {}
                for (var k = 0; k < axes[a].length; ++k) {
                    var t = axes[a][k]
                    if (seen[t] === true || /^-[0.]*$/.test(t))
                        problems.push(name + ": axis " + a + " reads " + JSON.stringify(axes[a]))
                    seen[t] = true
                }
            }
        }
        return problems
    }
    function shownProblems(root, top, where) {
        return textProblems(root, top).concat(chartProblems(root)).map(function (p) { return where + ": " + p })
    }

    function layOutAs(width, height) {
        UiSettings.screenWidth = width
        UiSettings.screenHeight = height
        window.width = width
        window.height = height
        tryCompare(window, "width", width)
        tryCompare(window, "height", height)
        verify(TestSupport.rendered(window.contentItem))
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

    function test_0_viewsLegible_data() { return sizes() }
    // Every view the run offers (with every tab), at each size: no shown text cut or over
    // another, chart labels legible.
    function test_0_viewsLegible(data) {
        layOutAs(data.width, data.height)
        var entries = sideBar.viewEntries
        var problems = []
        for (var i = 0; i < entries.length; ++i) {
            var button = sideBar.viewButton(entries[i].view)
            if (!button || !button.visible || !button.enabled)
                continue
            button.checked = true
            tryCompare(UiLogic, "currentView", entries[i].view)
            tryVerify(function () { return !page.viewStack.busy && JolSM.activeState === "idle" && !SelecMgr._figuresPending }, 30000)
            tryVerify(function () { return !Jol.run.mainData.fastFourierTransform.computing() }, 60000)
            tryVerify(function () { return Fixture.stillLoading(page.viewStack.currentItem) === null }, 30000,
                      entries[i].key + " still loading")
            verify(TestSupport.rendered(window.contentItem))
            var where = entries[i].key + " at " + data.tag + dpiTag
            TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-" + entries[i].key + "-" + data.tag
                                   + dpiTag + ".png")
            problems = problems.concat(shownProblems(page, window.contentItem, where))
        }
        sideBar.viewButton(JolViews.StackView).checked = true
        tryCompare(UiLogic, "currentView", JolViews.StackView)
        compare(problems, [])
    }

    // The smallest and the largest screen: the tabs' layout is the same between them.
    function test_0b_comparisonTabsLegible_data() { return [sizes()[0], sizes()[2]] }
    // The comparison view with a second run, each tab it offers, at each size.
    function test_0b_comparisonTabsLegible(data) {
        if (!Jol.run.comparData.isOpen) {
            var run = TestSupport.writeRide(TestSupport.makeFolder("fit comparison"), "second",
                                            { "seconds": 30, "runSeed": 11 })
            verify(run !== "")
            compFinishedSpy.clear()
            Jol.run.comparData.controller.invokeRead(TestSupport.fileUrl(run))
            compFinishedSpy.wait(60000)
            tryVerify(function () { return Jol.run.comparData.isOpen })
        }
        layOutAs(data.width, data.height)
        sideBar.viewButton(JolViews.ComparisonView).checked = true
        tryCompare(UiLogic, "currentView", JolViews.ComparisonView)
        var comparison = page.viewStack.currentItem
        var tabBar = Fixture.byName(comparison, "compTabBar")
        verify(tabBar)
        var problems = []
        for (var t = 0; t < tabBar.count; ++t) {
            if (!tabBar.itemAt(t).enabled)
                continue
            tabBar.currentIndex = t
            tryVerify(function () { return !page.viewStack.busy && JolSM.activeState === "idle" && !SelecMgr._figuresPending }, 30000)
            // The summary tab's run data is made in the background: read the tab once it is placed.
            tryVerify(function () { return Fixture.stillLoading(comparison) === null }, 30000, "tab " + (t + 1) + " still loading")
            waitForRendering(window.contentItem)
            TestSupport.grabWindow(window, TestSupport.artifactDir + "/windowfit-comparison-tab" + (t + 1) + "-"
                                   + data.tag + dpiTag + ".png")
            problems = problems.concat(shownProblems(page, window.contentItem,
                                                     "comparison tab " + (t + 1) + " at " + data.tag + dpiTag))
        }
        tabBar.currentIndex = 0
        sideBar.viewButton(JolViews.StackView).checked = true
        tryCompare(UiLogic, "currentView", JolViews.StackView)
        compare(problems, [])
    }

    // The report's pages, as the export pictures them (their size is the report's own).
    function test_0c_reportPagesLegible() {
        layOutAs(1600, 900)
        var components = Fixture.byName(window.contentItem, "exportReportComponents")
        verify(components)
        tryVerify(function () { return components.reportItems !== undefined && components.reportItems.length > 0 })
        var pages = components.reportItems
        var problems = []
        for (var i = 0; i < pages.length; ++i) {
            var reportPage = pages[i]
            if (!reportPage.visible || !(reportPage.width > 0) || reportPage.objectName === "GpsView")
                continue
            problems = problems.concat(shownProblems(reportPage, reportPage, "report page " + reportPage.objectName + dpiTag))
        }
        compare(problems, [])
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
        verify(TestSupport.rendered(window.contentItem))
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
