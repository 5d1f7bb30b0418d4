import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "qrc:/SourceCode/QML/pInspection/Views/CustomControls"
import "qrc:/SourceCode/QML/pInspection/Views/StackView"

// The frame pieces every view is built on: the page container and the enlarged-chart window;
// and the window badge and zoom indicator of the stacked charts, over a run model fake.
TestCase {
    id: testCase
    name: "ViewFrame"
    when: windowShown
    width: 800
    height: 600

    property int savedScreenWidth: 0
    property int savedScreenHeight: 0

    // The names the inspection page gives the documents under it.
    QtObject {
        id: jolMainRun
        property bool isOpen: true
    }
    QtObject {
        id: jolModel
        property double timeFrom: 0
        property double timeTo: 100
    }
    property var log: []
    Connections {
        target: JolSM
        function onStartSelection() { testCase.log.push("startSelection") }
    }

    Rectangle {
        id: stage
        parent: testCase.parent
        width: 800
        height: 600
        color: Palette.secondBackground
    }

    Component {
        id: containerComponent
        ViewContainer {
            contentItem: Rectangle {
                objectName: "pageContent"
                color: "steelblue"
            }
        }
    }

    Component {
        id: dialogComponent
        DialogWindow {
            Rectangle {
                anchors.fill: parent
                anchors.margins: 10
                color: "orange"
            }
        }
    }

    function initTestCase() {
        savedScreenWidth = UiSettings.screenWidth
        savedScreenHeight = UiSettings.screenHeight
        TestSupport.clearWarnings()
    }

    Component {
        id: runTimeComponent
        RunTime {}
    }

    Component {
        id: zoomComponent
        ChartZoomIndicator {
            width: 600
        }
    }

    function init() {
        jolMainRun.isOpen = true
        jolModel.timeFrom = 0
        jolModel.timeTo = 100
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        log = []
    }

    function cleanup() {
        UiSettings.screenWidth = savedScreenWidth
        UiSettings.screenHeight = savedScreenHeight
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings(), [])
    }

    // The page starts hidden, without its content; shown, its content is as wide as the page
    // and at least a share of the screen high: 0.6 of a screen at most 900 px high, 0.5 of a
    // taller one.
    function test_containerContentHeight_data() {
        return [
            { tag: "tall screen, short page", screen: 1200, page: 300, content: 600 },
            { tag: "lower-resolution screen, short page", screen: 900, page: 300, content: 540 },
            { tag: "lower-resolution screen, small", screen: 600, page: 200, content: 360 },
            { tag: "page taller than the share", screen: 1200, page: 700, content: 700 }
        ]
    }

    function test_containerContentHeight(data) {
        UiSettings.screenHeight = data.screen
        var page = createTemporaryObject(containerComponent, stage, { width: 500, height: data.page })
        verify(page)
        compare(page.visible, false)
        compare(page.flickable.contentWidth, 500)
        compare(page.flickable.contentHeight, data.content)
        compare(page.flickable.clip, true)
        compare(page.flickable.boundsBehavior, Flickable.StopAtBounds)
        // The loader fills the content with the view's component the first time the page is
        // shown, and keeps it when the page is hidden again.
        compare(page.contentLoader.item, null)
        page.visible = true
        var loaded = page.contentLoader.item
        verify(loaded)
        page.visible = false
        compare(page.contentLoader.item, loaded)
        compare(loaded.objectName, "pageContent")
        compare(loaded.width, 500)
        compare(loaded.height, data.content)
        compare(page.flickable.ScrollBar.vertical.policy, ScrollBar.AsNeeded)
        page.scrollBarPolicy = ScrollBar.AlwaysOn
        compare(page.flickable.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
    }

    function test_containerScrollsWhenShown() {
        UiSettings.screenHeight = 1200
        var page = createTemporaryObject(containerComponent, stage, { width: 400, height: 300 })
        page.visible = true
        waitForRendering(page)
        // 600 px of content in a 300 px page: a drag scrolls it and stops at the bottom.
        mouseDrag(page, 200, 250, 0, -250)
        tryVerify(function () { return page.flickable.contentY > 0 })
        page.flickable.contentY = 1000
        page.flickable.returnToBounds()
        tryCompare(page.flickable, "contentY", 300)
    }

    function test_dialogTitle_data() {
        return [
            { tag: "no title", winTitle: "", title: "JOL Telemetry" },
            { tag: "chart title", winTitle: "Gyroscope distribution", title: "JOL Telemetry - Gyroscope distribution" }
        ]
    }

    function test_dialogTitle(data) {
        var dialog = createTemporaryObject(dialogComponent, testCase, { winTitle: data.winTitle })
        compare(dialog.title, data.title)
        compare(dialog.visible, false)
        compare(dialog.color, Palette.secondBackground)
    }

    // Each show and each hide brings the window back to 80 % of the screen, centred.
    function test_dialogSizeAndCentreAtEachShow_data() {
        return [
            { tag: "offscreen screen", screenW: 0, screenH: 0 },
            { tag: "full HD", screenW: 1920, screenH: 1080 },
            { tag: "1600 x 900", screenW: 1600, screenH: 900 }
        ]
    }

    function test_dialogSizeAndCentreAtEachShow(data) {
        if (data.screenW > 0) {
            UiSettings.screenWidth = data.screenW
            UiSettings.screenHeight = data.screenH
        }
        var sw = UiSettings.screenWidth
        var sh = UiSettings.screenHeight
        var origin = Qt.application.screens[0]
        var dialog = createTemporaryObject(dialogComponent, testCase, { winTitle: "Chart" })
        compare(dialog.winWidth, 0.8 * sw)
        compare(dialog.winHeight, 0.8 * sh)
        for (var round = 0; round < 2; ++round) {
            dialog.open()
            verify(dialog.visible)
            waitForRendering(dialog.contentItem)
            compare(dialog.width, Math.floor(0.8 * sw))
            compare(dialog.height, Math.floor(0.8 * sh))
            compare(dialog.x, origin.virtualX + Math.round((sw - dialog.width) / 2))
            compare(dialog.y, origin.virtualY + Math.round((sh - dialog.height) / 2))
            // The user moves and resizes it; the next show puts it back.
            dialog.x = 3
            dialog.y = 4
            dialog.width = 200
            dialog.height = 150
            waitForRendering(dialog.contentItem)
            dialog.close()
            verify(!dialog.visible)
        }
    }

    function test_dialogOwnSize() {
        var dialog = createTemporaryObject(dialogComponent, testCase, { winWidth: 300, winHeight: 200,
                                               bgColor: "#123456" })
        dialog.open()
        waitForRendering(dialog.contentItem)
        compare(dialog.width, 300)
        compare(dialog.height, 200)
        compare(String(dialog.color), "#123456")
        dialog.close()
    }

    function setWindow(from, to) {
        SelecMgr.selectionFrom = 0
        SelecMgr.selectionTo = 1
        SelecMgr.selectionFromAxis = from
        SelecMgr.selectionToAxis = to
        JolSM.applySelection("")
    }

    // Figures are written with their decimals; one that rounds to zero is never "-0".
    function test_fixedFigures_data() {
        return [
            { tag: "small negative rounds to zero", value: -0.001, decimals: 2, text: "0.00" },
            { tag: "negative zero", value: -0, decimals: 1, text: "0.0" },
            { tag: "rounds to zero, no decimals", value: -0.4, decimals: 0, text: "0" },
            { tag: "negative stays negative", value: -0.5, decimals: 2, text: "-0.50" },
            { tag: "negative past a ten", value: -10.004, decimals: 2, text: "-10.00" },
            { tag: "positive", value: 3.14159, decimals: 2, text: "3.14" },
            { tag: "not a number", value: NaN, decimals: 2, text: "-" },
            { tag: "infinite", value: -Infinity, decimals: 2, text: "-" }
        ]
    }
    function test_fixedFigures(data) {
        compare(UiSettings.fixed(data.value, data.decimals), data.text)
    }

    function test_runTimeText_data() {
        return [
            { tag: "65.25 s", duration: 65.25, from: 0, to: 1, text: "01:05.25" },
            { tag: "600 s", duration: 600, from: 0, to: 1, text: "10:00" },
            { tag: "9.5 s", duration: 9.5, from: 0, to: 1, text: "00:09.5" },
            { tag: "half of 130.5 s", duration: 130.5, from: 0.25, to: 0.75, text: "01:05.25" },
            { tag: "just under a minute", duration: 59.9996, from: 0, to: 1, text: "01:00" },
            { tag: "milliseconds", duration: 3.0071, from: 0, to: 1, text: "00:03.007" },
            { tag: "closed", duration: 100, from: 0, to: 1, text: "--:--", closed: true }
        ]
    }

    function test_runTimeText(data) {
        jolModel.timeTo = data.duration
        setWindow(data.from, data.to)
        jolMainRun.isOpen = !data.closed
        var badge = createTemporaryObject(runTimeComponent, stage)
        compare(badge.text, data.text)
        compare(findChild(badge, "runTimeText").text, data.text)
    }

    function test_runTimeLook() {
        var badge = createTemporaryObject(runTimeComponent, stage)
        var icon = findChild(badge, "runTimeIcon")
        compare(String(icon.source), "qrc:/Resources/SVG/timer.svg")
        tryCompare(icon, "status", Image.Ready)
        var label = findChild(badge, "runTimeText")
        compare(badge.height, label.implicitHeight + 5)
        verify(badge.width >= label.implicitWidth + icon.width + 10)
        compare(badge.color, Palette.accent)
        // The user of the badge may replace its text.
        badge.text = "Lap 1"
        compare(label.text, "Lap 1")
    }

    // "<" reaches one second back, or to the run's start; ">" one second on, never past the end.
    function test_zoomButtons_data() {
        return [
            { tag: "< one second", button: "zoomBack", from: 0.2, to: 0.5, expected: [0.19, 0.5] },
            { tag: "< under a second left", button: "zoomBack", from: 0.005, to: 0.5, expected: [0, 0.5] },
            { tag: "< run not starting at 0", button: "zoomBack", from: 0.005, to: 0.5, expected: [0, 0.5],
              timeFrom: 5 },
            { tag: "> one second", button: "zoomForward", from: 0.5, to: 0.8, expected: [0.5, 0.81] },
            { tag: "> under a second left", button: "zoomForward", from: 0.5, to: 0.995, expected: [0.5, 0.995],
              nothing: true },
            { tag: "> no run", button: "zoomForward", from: 0.5, to: 0.8, expected: [0.5, 0.8], nothing: true,
              closed: true },
            { tag: "< no run", button: "zoomBack", from: 0.5, to: 0.8, expected: [0.5, 0.8], nothing: true,
              closed: true }
        ]
    }

    function test_zoomButtons(data) {
        if (data.timeFrom) {
            jolModel.timeFrom = data.timeFrom
            jolModel.timeTo = data.timeFrom + 100
        }
        jolMainRun.isOpen = !data.closed
        var indicator = createTemporaryObject(zoomComponent, stage, { y: 500 })
        setWindow(data.from, data.to)
        log = []
        var button = findChild(indicator, data.button)
        compare(button.enabled, !data.closed)
        mouseClick(button)
        tryCompare(SelecMgr, "_figuresPending", false)
        fuzzyCompare(SelecMgr.selectionFromAxis, data.expected[0], 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, data.expected[1], 1e-12)
        compare(log.length, data.nothing ? 0 : 1)
        compare(indicator.scrollBar.enabled, !data.closed)
    }

    function test_zoomSteps() {
        var indicator = createTemporaryObject(zoomComponent, stage)
        jolModel.timeTo = 200
        setWindow(0.25, 0.75)
        fuzzyCompare(indicator.oneSecondStepAxis(), 1 / 200, 1e-15)
        fuzzyCompare(indicator.oneSecondStep(), 1 / 100, 1e-15)
    }

    // The bar shows the window; dragged and released, it moves the window and keeps its length.
    function test_zoomScrollBarMovesTheWindow() {
        setWindow(0.2, 0.4)
        var indicator = createTemporaryObject(zoomComponent, stage, { y: 500 })
        var bar = indicator.scrollBar
        fuzzyCompare(bar.size, 0.2, 1e-12)
        fuzzyCompare(bar.position, 0.2, 1e-12)
        setWindow(0.1, 0.5)
        fuzzyCompare(bar.size, 0.4, 1e-12)
        fuzzyCompare(bar.position, 0.1, 1e-12)
        var handleX = bar.width * 0.3
        mousePress(bar, handleX, bar.height / 2)
        mouseMove(bar, handleX + 40, bar.height / 2)
        mouseMove(bar, handleX + 80, bar.height / 2)
        compare(log.length, 0)
        mouseRelease(bar, handleX + 80, bar.height / 2)
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(log.length, 1)
        verify(SelecMgr.selectionFromAxis > 0.1)
        fuzzyCompare(SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis, 0.4, 1e-12)
        fuzzyCompare(SelecMgr.selectionFromAxis, bar.position, 1e-12)
        // A picture of the indicator and the window badge, kept with the test results.
        var badge = createTemporaryObject(runTimeComponent, stage, { x: 20, y: 460 })
        waitForRendering(stage)
        var path = TestSupport.artifactDir + "/zoom-indicator-runtime.png"
        verify(TestSupport.grabWindow(stage.Window.window, path))
    }
}
