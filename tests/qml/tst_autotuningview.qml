import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The tuning advice view of the real main window: its bars, the legend's choices, the travel
// type it forces while shown, the synchronisation tool, and the grades of a generated run.
TestCase {
    id: testCase
    name: "AutoTuningView"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    readonly property QtObject tuner: Jol.run.autoTune

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: valuesSpy
        target: Jol.run.autoTune
        signalName: "valuesListChanged"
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
        view = Fixture.byName(page, "autoTuningView")
        verify(view)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    // Clicks land only once the stack view has finished its page transition.
    function showTuning() {
        mouseClick(sideBar.viewButton(JolViews.AutoTuningView))
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        tryVerify(function () { return item("tuningBar5_shock") !== null })
    }

    function showStack() {
        mouseClick(sideBar.viewButton(JolViews.StackView))
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
    }

    function init() {
        if (view.visible)
            showStack()
    }

    function item(name) {
        return Fixture.byName(view, name)
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(300)
        verify(TestSupport.grabWindow(window, path), path)
    }

    // The index of the filled circle of a bar, -1 when none is, and "mixed" while a colour is
    // neither the empty one nor the one of its circle's grade (a colour change is animated) or
    // more than one circle is filled.
    function filledCircle(bar) {
        var filled = -1
        for (var i = 0; i < 5; ++i) {
            var c = bar.circle(i).color
            if (Qt.colorEqual(c, Palette.contentBackground))
                continue
            if (filled >= 0 || !Qt.colorEqual(c, bar.colorFor(i - 2)))
                return "mixed"
            filled = i
        }
        return filled
    }

    function bars() {
        var list = []
        for (var row = 0; row < 6; ++row) {
            list.push(item("tuningBar" + row + "_fork"))
            list.push(item("tuningBar" + row + "_shock"))
        }
        return list
    }

    function test_1_emptyCirclesBeforeTune() {
        showTuning()
        compare(tuner.valuesList, [-3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3])
        var all = bars()
        for (var k = 0; k < all.length; ++k) {
            verify(all[k], "bar " + k)
            compare(all[k].level, -3)
            tryCompare(all[k].circle(0), "color", Palette.contentBackground)
            compare(filledCircle(all[k]), -1)
        }
        var titles = ["Dynamic SAG", "Bottom-out", "Compression HIGH speed", "Compression LOW speed",
                      "Rebound HIGH speed", "Rebound LOW speed"]
        for (var row = 0; row < 6; ++row)
            compare(item("tuningTitle" + row).text, titles[row])
        compare(item("tuningBar4_fork").leftLabel, "Increase speed")
        compare(item("tuningBar0_shock").rightLabel, "Increase air/spring")
        showStack()
    }

    function test_2_shockReboundLowPlusOne() {
        showTuning()
        var values = [-3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, 1]
        tuner.valuesList = values
        var shock = item("tuningBar5_shock")
        var fork = item("tuningBar5_fork")
        verify(shock.x > fork.x)
        compare(shock.level, 1)
        // The colour change is animated.
        tryVerify(function () { return filledCircle(shock) === 3 })
        compare(shock.circle(3).color, Palette.tuneMedium)
        compare(filledCircle(fork), -1)
        values[11] = -2
        values[0] = 0
        tuner.valuesList = values
        tryVerify(function () { return Qt.colorEqual(shock.circle(0).color, Palette.tuneHigh) })
        tryVerify(function () { return Qt.colorEqual(item("tuningBar0_fork").circle(2).color, Palette.tuneOk) })
        tryVerify(function () { return filledCircle(shock) === 0 })
        showStack()
    }

    function test_3_disciplineFollowsTheRunType() {
        showTuning()
        CppUiLogic.runType = "MX"
        compare(tuner.discipline, Discipline.Motocross)
        verify(item("tuningMotocross").visible)
        verify(item("tuningEnduro").visible)
        verify(!item("tuningGravity").visible)
        verify(!item("tuningCrossCountry").visible)
        verify(item("tuningMotocross").checked)
        compare(item("tuningRunType").text, "MX")
        mouseClick(item("tuningEnduro"))
        compare(tuner.discipline, Discipline.Enduro)
        verify(item("tuningEnduro").checked)
        verify(!item("tuningMotocross").checked)

        CppUiLogic.runType = "QUAD"
        compare(tuner.discipline, Discipline.Gravity)
        verify(item("tuningGravity").visible)
        verify(!item("tuningEnduro").visible)
        verify(item("tuningGravity").checked)
        mouseClick(item("tuningCrossCountry"))
        compare(tuner.discipline, Discipline.CrossCountry)
        CppUiLogic.runType = "MTB"
        compare(tuner.discipline, Discipline.Gravity)
        verify(item("tuningGravity").checked)
        verify(!item("tuningCrossCountry").checked)

        // The other choices write the advisor and follow it.
        mouseClick(item("tuningAdvanced"))
        compare(tuner.riderLevel, RiderLevel.Advanced)
        tuner.riderLevel = RiderLevel.Beginner
        verify(item("tuningBeginner").checked)
        verify(!item("tuningAdvanced").checked)
        mouseClick(item("tuningSmooth"))
        compare(tuner.terrain, Terrain.Smooth)
        mouseClick(item("tuningRough"))
        compare(tuner.terrain, Terrain.Rough)
        showStack()
    }

    function test_4_leavingRestoresTheTravelType_data() {
        return [
            { tag: "Suspension", type: SuspTravelType.Suspension },
            { tag: "None", type: SuspTravelType.None },
            { tag: "Wheel", type: SuspTravelType.Wheel }
        ]
    }

    function test_4_leavingRestoresTheTravelType(data) {
        CppUiLogic.suspTravelType = data.type
        showTuning()
        compare(CppUiLogic.suspTravelType, SuspTravelType.Wheel)
        showStack()
        compare(CppUiLogic.suspTravelType, data.type)
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
    }

    function test_5_syncToolEnabledRule_data() {
        return [
            { tag: "no selection", from: 0, to: 1, sync: false, enabled: false },
            { tag: "start moved", from: 0.2, to: 1, sync: false, enabled: true },
            { tag: "end moved", from: 0, to: 0.7, sync: false, enabled: true },
            { tag: "no selection, synchronised", from: 0, to: 1, sync: true, enabled: true }
        ]
    }

    function test_5_syncToolEnabledRule(data) {
        showTuning()
        CppUiLogic.selectionFrom = data.from
        CppUiLogic.selectionTo = data.to
        tuner.syncSelec = data.sync
        var button = item("tuningSyncButton")
        compare(button.enabled, data.enabled)
        compare(button.checked, data.sync)
        tuner.syncSelec = false
        CppUiLogic.selectionFrom = 0
        CppUiLogic.selectionTo = 1
        showStack()
    }

    function test_6_syncToolShowsTheMapPanel() {
        showTuning()
        CppUiLogic.selectionFrom = 0.2
        CppUiLogic.selectionTo = 0.6
        UiLogic.mapAltPanelVisible = false
        var button = item("tuningSyncButton")
        mouseClick(button)
        verify(tuner.syncSelec)
        verify(button.checked)
        verify(UiLogic.mapAltPanelVisible)

        // Switching it off leaves the panel as it is.
        UiLogic.mapAltPanelVisible = false
        mouseClick(button)
        verify(!tuner.syncSelec)
        verify(!UiLogic.mapAltPanelVisible)

        // The shell shows the panel on this view only while the advice is synchronised.
        showStack()
        showTuning()
        verify(!UiLogic.mapAltPanelVisible)
        CppUiLogic.selectionFrom = 0
        CppUiLogic.selectionTo = 1
        showStack()
    }

    function test_7_tuneAGeneratedRun() {
        var folder = TestSupport.makeFolder("tuning runs")
        var path = TestSupport.writeRun(folder, "ride", "v3-mtb", 20000, "ride")
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })

        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        showTuning()
        compare(CppUiLogic.suspTravelType, SuspTravelType.Wheel)
        tuner.valuesList = [-3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3]
        valuesSpy.clear()
        mouseClick(item("tuneButton"))
        // The figures are computed by a task of the run: the advice shown stays until they arrive.
        tryCompare(valuesSpy, "count", 1, 60000)
        var values = tuner.valuesList
        compare(values.length, 12)
        var all = bars()
        for (var k = 0; k < 12; ++k) {
            verify(values[k] >= -2 && values[k] <= 2, "grade " + k + " is " + values[k])
            var bar = all[k]
            tryVerify(function () { return filledCircle(bar) === values[k] + 2 }, 2000, bar.objectName)
        }
        shot("autotuning-view-tuned")

        // Each update of the view's charts regrades, but only while the advice is synchronised.
        tuner.valuesList = [-3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3]
        valuesSpy.clear()
        JolSM.autoTuneView.updateCharts("")
        compare(valuesSpy.count, 0)
        tuner.syncSelec = true
        CppUiLogic.selectionFromAxis = 0.25
        CppUiLogic.selectionToAxis = 0.5
        JolSM.autoTuneView.updateCharts("")
        tryCompare(valuesSpy, "count", 1, 60000)
        verify(tuner.valuesList.every(function (g) { return g >= -2 && g <= 2 }))
        tuner.syncSelec = false
        CppUiLogic.selectionFromAxis = 0
        CppUiLogic.selectionToAxis = 1
        showStack()
        compare(CppUiLogic.suspTravelType, SuspTravelType.Suspension)
    }
}
