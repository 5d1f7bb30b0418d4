import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The selection-preview dialog of the real main window on a generated run: the trigger from
// the stacked-charts and the suspension views, the two layouts and their sizes, the speed
// labels, the travel rows following a unit change while open, and the external accelerometer
// section.
TestCase {
    id: testCase
    name: "SelectionPreview"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var dialog: null
    readonly property QtObject preview: Jol.run.selecPreview

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    SignalSpy {
        id: takenSpy
        target: Jol.run.selecPreview
        signalName: "figuresTakenOver"
    }

    SignalSpy {
        id: travelAvgSpy
        target: Jol.run.selecPreview.susp1
        signalName: "avgChanged"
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
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        dialog = Fixture.byName(page, "selecPreviewDialog")
        verify(dialog)
        compare(dialog.visible, false)

        var folder = TestSupport.makeFolder("preview runs")
        var path = TestSupport.writeRun(folder, "Ride.2021", "v3-mtb", 20000)
        verify(path !== "")
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
    }

    function cleanupTestCase() {
        dialog.visible = false
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        dialog.visible = false
    }

    function showView(view) {
        mouseClick(sideBar.viewButton(view))
        tryVerify(function () { return UiLogic.currentView === view && !page.viewStack.busy })
    }

    function item(name) {
        var found = Fixture.byName(dialog.contentItem, name)
        verify(found, name)
        return found
    }

    function setFlag(name, value) {
        ChartsVisibMgr[name] = value
        ChartsVisibMgr.visibilityChanged()
    }

    // A trigger as the interactor gives it; returns once the dialog shows and the figures are in.
    function trigger(start, end) {
        takenSpy.clear()
        UiLogic.triggerSelecPreview(start, end)
        tryVerify(function () { return dialog.visible })
        tryCompare(takenSpy, "count", 1)
    }

    function shot(name) {
        verify(TestSupport.rendered(dialog.contentItem))
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(dialog, path), path)
    }

    function test_1_layouts_data() {
        return [
            { tag: "stacked view", view: JolViews.StackView, share: 0.3, section: "stackViewSection",
              other: "suspensionViewSection" },
            { tag: "suspension view", view: JolViews.SuspensionView, share: 0.7, section: "suspensionViewSection",
              other: "stackViewSection" }
        ]
    }

    function test_1_layouts(data) {
        showView(data.view)
        trigger(0.5, 0.25) // a right-to-left drag
        compare(dialog._view, data.view)
        fuzzyCompare(dialog.height, UiSettings.screenHeight * data.share, 1)
        fuzzyCompare(dialog.width, 0.3 * UiSettings.screenWidth, 1)
        compare(dialog.title, UiSettings.appName + " - Selection preview")
        verify(item(data.section).visible)
        verify(!item(data.other).visible)

        // The range in order, with its times in the header.
        var rows = Jol.run.mainData.model.getColumnLimit(DataFields.SuspensionTime)
        var startRow = Math.floor(rows * 0.25)
        var seconds = Jol.run.mainData.model.data(Jol.run.mainData.model.index(startRow, DataFields.SuspensionTime), 0)
        var clock = new Date(0)
        clock.setUTCMilliseconds(Math.round(seconds * 1000))
        compare(preview.timeStart, clock.toISOString().substr(11, 12))
        compare(item("timeStartBox").time, preview.timeStart)
        compare(item("timeEndBox").time, preview.timeEnd)

        // The run's figures in the travel row of the layout.
        var row = item(data.view === JolViews.StackView ? "stackSusp1" : "suspTravel1")
        verify(row.visible)
        verify(preview.susp1.avg > 0)
        compare(row.label, CppUiLogic.susp1Label)
        compare(row.data1Item.text, preview.susp1.avg.toFixed(1) + " %")
        compare(row.data2Item.text, preview.susp1.max.toFixed(1) + " %")
        if (data.view === JolViews.SuspensionView) {
            var compress = item("suspCompress1")
            verify(preview.susp1Compress.max > 0)
            compare(compress.data2Item.text, preview.susp1Compress.max.toFixed(1) + " mm/s")
            compare(item("suspRebound1").data2Item.text, preview.susp1Rebound.max.toFixed(1) + " mm/s")
            compare(item("suspBrakes").data1Item.text, preview.fBrake.toFixed(2) + " s")
        } else {
            compare(item("stackBrakes").data1Item.text, "Front : " + preview.fBrake.toFixed(2) + " s")
            compare(item("stackBrakes").data2Item.text, "Rear : " + preview.rBrake.toFixed(2) + " s")
        }
    }

    function test_2_speedLabels_data() {
        return [
            { tag: "two wheel sensors", speed2: true, first: "F speed", second: true },
            { tag: "one wheel sensor", speed2: false, first: "Speed", second: false }
        ]
    }

    function test_2_speedLabels(data) {
        var before = ChartsVisibMgr.speed2
        setFlag("speed1", true)
        setFlag("speed2", data.speed2)
        showView(JolViews.StackView)
        trigger(0.25, 0.5)
        compare(item("stackSpeed1").label, data.first)
        compare(item("stackSpeed1").visible, true)
        compare(item("stackSpeed2").label, "R speed")
        compare(item("stackSpeed2").visible, data.second)
        compare(item("stackSpeed1").data1Item.text, preview.speed1.avg.toFixed(1) + " Km/h")
        setFlag("speed2", before)
    }

    function test_3_travelUnitWhileOpen() {
        showView(JolViews.SuspensionView)
        trigger(0.25, 0.5)
        var row = item("suspTravel1")
        var percent = preview.susp1.avg
        var compress = preview.susp1Compress.avg
        verify(row.data1Item.text.endsWith(" %"))

        takenSpy.clear()
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        tryCompare(takenSpy, "count", 1)
        verify(preview.susp1.avg !== percent)
        compare(row.data1Item.text, preview.susp1.avg.toFixed(1) + " mm")
        compare(row.data2Item.text, preview.susp1.max.toFixed(1) + " mm")
        // The velocities keep the travel type of the last trigger.
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        compare(preview.susp1Compress.avg, compress)
        compare(item("suspTravelSection").children[0].title, "Travel - Wheel")
        shot("selection-preview-suspension-mm")

        // A closed window computes nothing.
        dialog.visible = false
        travelAvgSpy.clear()
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        compare(travelAvgSpy.count, 0)
    }

    function test_4_externalAccSection_data() {
        return [
            { tag: "none", flags: [false, false, false], shown: false },
            { tag: "the second", flags: [false, true, false], shown: true },
            { tag: "the third", flags: [false, false, true], shown: true }
        ]
    }

    function test_4_externalAccSection(data) {
        showView(JolViews.SuspensionView)
        var before = [ChartsVisibMgr.extAcc100g1, ChartsVisibMgr.extAcc100g2, ChartsVisibMgr.extAcc100g3]
        for (var k = 0; k < 3; ++k)
            ChartsVisibMgr["extAcc100g" + (k + 1)] = data.flags[k]
        ChartsVisibMgr.visibilityChanged()
        trigger(0.25, 0.5)
        compare(item("suspExtAccSection").visible, data.shown)
        for (k = 1; k <= 3; ++k) {
            compare(item("suspExtAcc" + k).visible, data.shown)
            compare(item("suspExtAcc" + k).label, "Acc " + k)
        }
        for (k = 0; k < 3; ++k)
            ChartsVisibMgr["extAcc100g" + (k + 1)] = before[k]
        ChartsVisibMgr.visibilityChanged()
    }

    function test_5_pictures() {
        showView(JolViews.StackView)
        trigger(0.25, 0.5)
        shot("selection-preview-stack")
        showView(JolViews.SuspensionView)
        trigger(0.25, 0.5)
        fuzzyCompare(dialog.height, UiSettings.screenHeight * 0.7, 1)
        shot("selection-preview-suspension")
    }
}
