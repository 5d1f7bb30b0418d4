import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// No figure a rider reads says "NaN", "inf" or "-nan": every text of every view, of the
// selection preview and of the report pages, on generated runs whose suspensions never move
// (no compression, no rebound, no stroke) over the whole run and over a range inside a stop.
TestCase {
    id: testCase
    name: "FigureTexts"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    readonly property QtObject exporter: Jol.run.exportReport
    readonly property var badText: /(^|[^A-Za-z])-?(nan|inf|infinity)([^A-Za-z]|$)/i

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    // The summary's recalculation is a task: its figures arrive with its speed update.
    SignalSpy {
        id: summaryTakenSpy
        target: Jol.run.mainData.summary
        signalName: "summaryDataChanged"
    }

    SignalSpy {
        id: previewTakenSpy
        target: Jol.run.selecPreview
        signalName: "figuresTakenOver"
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
        tryVerify(function () { return !page.viewStack.busy })
    }

    function cleanupTestCase() {
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        window.destroy()
    }

    function openRun(kind, signal) {
        var folder = TestSupport.makeFolder("figure texts")
        var path = TestSupport.writeRunSpec(folder, "Still-" + kind, kind,
                                            { samples: 20000, signal: signal, constant: 1000 })
        verify(path !== "", kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // "where: text" of every text below root that reads like a number without a value;
    // onlyShown leaves out what is hidden. Only the objects with a text property are listed:
    // more than half of a window's objects have none.
    function badTexts(root, where, onlyShown) {
        var found = []
        var texts = TestSupport.objectsBelow(root, true, "text")
        for (var i = 0; i < texts.length; ++i) {
            var o = texts[i]
            if (typeof o.text !== "string" || (onlyShown && o.visible === false))
                continue
            if (badText.test(o.text))
                found.push(where + " " + (o.objectName || String(o)) + ": " + o.text)
        }
        return found
    }

    function showView(view) {
        var button = sideBar.viewButton(view)
        if (!button || !button.visible || !button.enabled)
            return false
        JolSM.switchView(view)
        tryVerify(function () { return page.viewStack.currentItem === page.viewPages[view] && !page.viewStack.busy })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        verify(TestSupport.rendered(window.contentItem))
        return true
    }

    function walkEverything(tag) {
        var found = []
        var shown = 0
        for (var view = JolViews.StackView; view <= JolViews.FrequencyAnalysisView; ++view) {
            if (!showView(view))
                continue
            ++shown
            found = found.concat(badTexts(window.contentItem, tag + " view " + view, true))
        }
        verify(shown >= 8, tag + ": " + shown + " views")

        // The selection preview of the two views that have one.
        var dialog = Fixture.byName(page, "selecPreviewDialog")
        verify(dialog)
        var previews = [JolViews.StackView, JolViews.SuspensionView]
        for (var i = 0; i < previews.length; ++i) {
            verify(showView(previews[i]))
            previewTakenSpy.clear()
            UiLogic.triggerSelecPreview(0.4, 0.6)
            tryVerify(function () { return dialog.visible })
            tryCompare(previewTakenSpy, "count", 1)
            verify(TestSupport.rendered(dialog.contentItem))
            found = found.concat(badTexts(dialog.contentItem, tag + " preview " + previews[i], true))
            dialog.visible = false
        }

        // Every report page, refreshed as an export does.
        var report = Fixture.byName(window.contentItem, "exportReportComponents")
        verify(report)
        exporter.startRendering()
        found = found.concat(badTexts(report, tag + " report", false))
        return found
    }

    function test_noValueReadsAsADash_data() {
        return [
            { tag: "mtb, suspensions still", kind: "v3-mtb" },
            { tag: "pro8, suspensions still", kind: "pro8" }
        ]
    }

    function test_noValueReadsAsADash(data) {
        openRun(data.kind, "constant")
        var found = walkEverything(data.tag + ", whole run")
        // A range inside the stop.
        JolSM.switchView(JolViews.StackView)
        SelecMgr.selectionFrom = 0.4
        SelecMgr.selectionTo = 0.6
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        jolSummarySync(true)
        found = found.concat(walkEverything(data.tag + ", range"))
        jolSummarySync(false)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(found, [])
    }

    // The walk through every object as the fixture wrote it in script, kept here as the
    // reference for the runner's listing.
    function scriptWalk(root, withContentChildren) {
        var visited = []
        var queue = [root]
        var seen = {}
        for (var head = 0; head < queue.length; ++head) {
            var obj = queue[head]
            if (!obj)
                continue
            var key = String(obj)
            if (seen[key] === true)
                continue
            seen[key] = true
            visited.push(obj)
            var lists = []
            if (obj.children !== undefined)
                lists.push(obj.children)
            if (obj.data !== undefined)
                lists.push(obj.data)
            if (obj.contentItem !== undefined && obj.contentItem !== null && typeof obj.contentItem === "object")
                queue.push(obj.contentItem)
            if (withContentChildren && obj.contentChildren !== undefined)
                lists.push(obj.contentChildren)
            for (var l = 0; l < lists.length; ++l) {
                for (var i = 0; i < lists[l].length; ++i)
                    queue.push(lists[l][i])
            }
        }
        return visited
    }

    // Objects of every kind the walk meets: pop-ups (one open), a window, flickables, controls
    // with a content item, made and loaded items, list rows, plain objects with a text, hidden
    // items.
    readonly property string walkFixture: "import QtQuick 2.15; import QtQuick.Controls 2.15; import QtQuick.Window 2.15
        Item {
            width: 300; height: 300
            property var held: [plain, null]
            Text { text: 'a' }
            Flickable { width: 50; height: 50; Text { text: 'in a flickable' } }
            Popup { id: pop; Label { text: 'in an open pop-up' } }
            Popup { Label { text: 'in a closed pop-up' } }
            Window { Text { text: 'in a window' } }
            Control { contentItem: Text { text: 'content' } }
            Pane { Label { text: 'in a pane' } Label { text: 'beside it' } }
            Repeater { model: 3; Text { text: 'made ' + index } }
            Loader { sourceComponent: Component { Text { text: 'loaded' } } }
            ListView { width: 50; height: 90; model: 3; delegate: Text { text: 'row ' + index } }
            QtObject { id: plain; property string text: 'plain object' }
            QtObject { property var text }
            Item { visible: false; Text { text: 'hidden' } }
            Menu { MenuItem { text: 'entry' } }
            Component.onCompleted: pop.open()
        }"

    function test_objectsBelowAsTheWalkInScript_data() {
        return [
            { tag: "window content, content children", root: "content", contentChildren: true },
            { tag: "window content", root: "content", contentChildren: false },
            { tag: "window, content children", root: "window", contentChildren: true },
            { tag: "fixture, content children", root: "fixture", contentChildren: true },
            { tag: "fixture", root: "fixture", contentChildren: false }
        ]
    }

    // The runner lists the objects the walk in script visited, in its order; those with a text
    // are all among the ones it lists as having one.
    function test_objectsBelowAsTheWalkInScript(data) {
        var fixture = null
        var root = data.root === "window" ? window : window.contentItem
        if (data.root === "fixture") {
            fixture = Qt.createQmlObject(walkFixture, window.contentItem, "walkFixture")
            verify(fixture)
            verify(waitForRendering(window.contentItem))
            root = fixture
        }
        var expected = scriptWalk(root, data.contentChildren)
        var listed = TestSupport.objectsBelow(root, data.contentChildren)
        verify(expected.length > (fixture ? 30 : 1000), expected.length)
        compare(listed.length, expected.length)
        var firstDiffering = -1
        for (var i = 0; i < expected.length && firstDiffering < 0; ++i) {
            if (listed[i] !== expected[i])
                firstDiffering = i
        }
        compare(firstDiffering, -1, firstDiffering >= 0 ? String(listed[firstDiffering]) + " for "
                                                          + String(expected[firstDiffering]) : "")

        var isText = function (o) { return typeof o.text === "string" }
        var expectedTexts = expected.filter(isText)
        var listedTexts = TestSupport.objectsBelow(root, data.contentChildren, "text").filter(isText)
        verify(expectedTexts.length > (fixture ? 10 : 500), expectedTexts.length)
        compare(listedTexts.length, expectedTexts.length)
        for (var t = 0; t < expectedTexts.length; ++t)
            verify(listedTexts[t] === expectedTexts[t], String(expectedTexts[t]))
        // The fixture's byName: the first object of the walk with content children of that name,
        // also for names that several objects share.
        if (data.contentChildren) {
            var seen = {}
            var shared = []
            expected.forEach(function (o) {
                var name = o.objectName
                if (name && seen[name] === true && shared.length < 5 && shared.indexOf(name) < 0)
                    shared.push(name)
                seen[name] = true
            })
            verify(fixture || shared.length === 5, shared)
            ;["inspectionPage", "sideBar", "no such name"].concat(shared).forEach(function (name) {
                var first = expected.filter(function (o) { return o.objectName === name })[0] || null
                verify(fixture || name === "no such name" || first !== null, name)
                verify(TestSupport.objectNamed(root, name) === first, name)
            })
        }
        if (fixture)
            fixture.destroy()
    }

    // The summary follows the range only when synchronised.
    function jolSummarySync(on) {
        var summary = Jol.run.mainData.summary
        if (summary.syncSelec === on)
            return
        summaryTakenSpy.clear()
        summary.toggleSyncSelection()
        summaryTakenSpy.wait(60000)
    }
}
