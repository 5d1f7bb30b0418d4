import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "qrc:/SourceCode/QML/pInspection/Views/CustomControls"

// The frame pieces every view is built on: the page container and the enlarged-chart window.
TestCase {
    id: testCase
    name: "ViewFrame"
    when: windowShown
    width: 800
    height: 600

    property int savedScreenWidth: 0
    property int savedScreenHeight: 0

    Item {
        id: stage
        parent: testCase.parent
        width: 800
        height: 600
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

    function cleanup() {
        UiSettings.screenWidth = savedScreenWidth
        UiSettings.screenHeight = savedScreenHeight
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings(), [])
    }

    // The page starts hidden; its content is as wide as the page and at least a share of the
    // screen high: 0.6 of a screen at most 900 px high, 0.5 of a taller one.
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
        // The loader fills the content with the view's component.
        var loaded = page.contentLoader.item
        verify(loaded)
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
}
