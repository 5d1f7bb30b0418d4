import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The leverage pop-up of the real main window: the combo boxes without a run and on a generated
// bike run, a refused assignment, Plot, Interpolate, Load, Unset, a singular table, the tabs,
// the answer to a found leverage file, and the side bar's button following the table's isSet.
TestCase {
    id: testCase
    name: "LeveragePopup"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var popup: null
    property var folder: ""
    readonly property QtObject leverage: Jol.run.leverage

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: configureSpy
        target: JolSM
        signalName: "configureCharts"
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
        popup = Fixture.byName(page, "leveragePopup")
        verify(popup)
        folder = TestSupport.makeFolder("leverage popup")
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        if (popup.visible)
            popup.close()
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function item(name) {
        var found = Fixture.byName(popup.contentItem, name)
        verify(found, name)
        return found
    }
    // The row the table shows now: rows of a table shown before may linger until deleted.
    function row(r) {
        var rows = item("leverageTable").children
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].objectName === "leverageRow" + r)
                return rows[i]
        }
        fail("no row " + r)
    }
    function table() { return leverage.currentModel }
    function value(r, column) { return table().data(table().index(r, column), column) }

    function openPopup() {
        if (!popup.visible)
            popup.open()
        tryVerify(function () { return popup.opened })
    }
    function shot(name) {
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/" + name + ".png"))
    }

    // Types into a table field as a user does and finishes with Return.
    function type(field, text) {
        // Rows made for another table or after a reset are placed when the column is polished.
        waitForItemPolished(item("leverageTable"))
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        keyClick(Qt.Key_Return)
    }
    function fill(rows) {
        for (var r = 0; r < rows.length; ++r) {
            type(row(r + 1).shockField, rows[r][0])
            type(row(r + 1).wheelField, rows[r][1])
        }
    }

    function leverageButton() {
        return Fixture.find(page, function (o) { return o.leverageButton !== undefined }).leverageButton
    }

    function test_01_withoutRunTheBoxesAsk() {
        verify(!Jol.run.mainData.isOpen)
        openPopup()
        var runBox = item("leverageRunBox"), suspBox = item("leverageSuspBox")
        compare(runBox.displayText, "Assign to (Run)")
        compare(runBox.enabled, false)
        compare(suspBox.displayText, "Assign to (Suspension)")
        compare(suspBox.enabled, false)
        compare(table().assignToRunIdx, -1)
        compare(runBox.model, ["Main run", "Comparison run"])
        compare(suspBox.model, ["Fork", "Shock"])
        // Row 0 is the origin, not editable; the others are empty.
        compare(row(0).shockField.text, "0")
        compare(row(0).shockField.readOnly, true)
        compare(row(1).shockField.text, "")
        compare(row(1).shockField.readOnly, false)
        // Fifteen rows share the column's height without cutting their text line.
        for (var r = 0; r < 15; ++r) {
            var f = row(r).wheelField
            verify(f.height - f.topPadding - f.bottomPadding + 0.5 >= f.contentHeight, "row " + r)
        }
        compare(item("leverageTabs").count, 4)
        compare(item("leverageTab3").text, "Leverage 4")
        popup.close()
        tryVerify(function () { return !popup.visible })
    }

    function test_02_sideBarButtonFollowsIsSet() {
        var button = leverageButton()
        compare(button.checked, false)
        table().isSet = true
        compare(button.checked, true)
        table().isSet = false
        compare(button.checked, false)
        // Another table in use becomes current: the button follows the current table.
        leverage.switchLeverageTo(2)
        table().isSet = true
        compare(button.checked, true)
        table().isSet = false
        leverage.switchLeverageTo(0)
        compare(button.checked, false)
        mouseClick(button)
        tryVerify(function () { return popup.opened })
        popup.close()
        tryVerify(function () { return !popup.visible })
    }

    function test_03_openingAssignsTheBikeShock() {
        // A short shock sensor (the counting pattern reads at most some 15 mm of travel): the
        // tables below all reach past it, so each is applied.
        var path = TestSupport.writeRunWithNotes(folder, "Ride.2021", "v3-mtb", 4000, { shockSensorLength: 10 })
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        // The runs browser's look for a leverage file has assigned the table already; as
        // before any run, the opening of the pop-up assigns it.
        table().assignToRunIdx = -1
        table().assignToSuspIdx = -1
        openPopup()
        compare(table().assignToRunIdx, 0)
        compare(table().assignToSuspIdx, 1)
        var runBox = item("leverageRunBox"), suspBox = item("leverageSuspBox")
        verify(runBox.enabled)
        verify(suspBox.enabled)
        compare(runBox.displayText, "Leverage of (" + Jol.run.name + ")")
        compare(suspBox.displayText, "Assign to (Shock)")
    }

    function test_04_comparisonRunNotOpenIsRefused() {
        var runBox = item("leverageRunBox")
        runBox.activated(1)
        compare(table().assignToRunIdx, 0)
        compare(runBox.currentIndex, 0)
        compare(runBox.displayText, "Leverage of (" + Jol.run.name + ")")
        // The suspension box stores the user's pick.
        var suspBox = item("leverageSuspBox")
        suspBox.activated(0)
        compare(table().assignToSuspIdx, 0)
        compare(suspBox.displayText, "Assign to (Fork)")
        suspBox.activated(1)
        compare(table().assignToSuspIdx, 1)
    }

    function test_05_plotNeedsTheSecondRow() {
        mouseClick(item("leveragePlotButton"))
        compare(table().plotted, false)
        compare(item("leverageInterpolateButton").enabled, false)
        // Text that is no number is not taken.
        type(row(1).shockField, "5a0")
        compare(value(1, 0), 50)
        type(row(1).wheelField, "150")
        compare(value(1, 1), 150)
        mouseClick(item("leveragePlotButton"))
        compare(table().plotted, true)
        compare(table().maxWheelT, 150)
        compare(table().maxSuspT, 50)
        var chart = item("leverageChart")
        compare(chart.xMax, 150)
        verify(item("leveragePoints").visible)
        verify(!item("leverageCurve").visible)
        verify(item("leverageInterpolateButton").enabled)
    }

    function test_06_interpolateFitsAndApplies() {
        configureSpy.clear()
        // The fit reaches the run after the pop-up's configuration rendered; the run's figures
        // it asks for are tasks: the views render "leverage" again once they are in.
        var model = Jol.run.mainData.model
        var rendersWhenIn = -1
        var onFiguresIn = function () {
            if (!SelecMgr._mainPending)
                rendersWhenIn = configureSpy.count
        }
        SelecMgr._mainPendingChanged.connect(onFiguresIn)
        mouseClick(item("leverageInterpolateButton"))
        compare(table().isSet, true)
        compare(table().interpolated, true)
        compare(table().interpolationModel.rowCount(), 51)
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 150)
        verify(item("leverageCurve").visible)
        verify(item("leverageInterpolateButton").checked)
        verify(leverageButton().checked)
        tryVerify(function () { return configureSpy.count > 0 })
        // A second click fits again: the button keeps showing the table as applied.
        mouseClick(item("leverageInterpolateButton"))
        verify(item("leverageInterpolateButton").checked, "Interpolate clicked again")
        compare(configureSpy.signalArguments[0][0], "leverage")
        tryVerify(function () { return rendersWhenIn >= 0 && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        SelecMgr._mainPendingChanged.disconnect(onFiguresIn)
        verify(configureSpy.count > rendersWhenIn)
        compare(configureSpy.signalArguments[configureSpy.count - 1][0], "leverage")
        // The figures the blocking operations give.
        var names = ["susp2CompressionAvg", "susp2ReboundMax", "susp2CompressionAccAvg", "susp2ReboundAccMax"]
        var taken = names.map(function (p) { return model[p] })
        model.updateSuspensionsInfo()
        compare(names.map(function (p) { return model[p] }), taken)
        shot("leverage-popup-interpolated")
    }

    function test_07_loadShowsTheFileButKeepsTheChart() {
        var file = folder + "/three.jolLeverage"
        verify(TestSupport.writeText(file, "0,0\n12.5,30\n25,61.25\n"))
        TestSupport.expectOpenPath(file)
        mouseClick(item("leverageLoadButton"))
        compare(row(1).shockField.text, "12.5")
        compare(row(2).wheelField.text, "61.25")
        compare(row(3).shockField.text, "")
        // The old points and curve stay until Plot and Interpolate.
        compare(table().maxWheelT, 150)
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 150)
        // A cancelled dialog changes nothing.
        TestSupport.expectOpenPath("")
        mouseClick(item("leverageLoadButton"))
        compare(row(1).shockField.text, "12.5")
    }

    function test_08_singularTableIsRefused() {
        type(row(3).shockField, "25")
        type(row(3).wheelField, "70")
        var before = TestSupport.messages().length
        mouseClick(item("leverageInterpolateButton"))
        var told = TestSupport.messages()
        compare(told.length, before + 1)
        verify(told[told.length - 1].indexOf("cannot be fitted") >= 0, told[told.length - 1])
        // The previous curve stays.
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 150)
        type(row(3).shockField, "")
        compare(value(3, 0), -1)
    }

    function test_09_interpolateOnAnEmptyTableRunsNoFit() {
        mouseClick(item("leverageClearButton"))
        compare(row(1).shockField.text, "")
        compare(table().plotted, true)
        table().isSet = false
        table().interpolated = false
        mouseClick(item("leverageInterpolateButton"))
        compare(table().isSet, true)
        compare(table().interpolated, true)
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 150)
    }

    function test_10_unsetKeepsValuesAndCurve() {
        fill([["40", "100"]])
        mouseClick(item("leverageUnsetButton"))
        compare(table().plotted, false)
        compare(table().interpolated, false)
        compare(table().isSet, false)
        compare(row(1).shockField.text, "40")
        verify(table().interpolationModel.rowCount() === 51)
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 0)), 40)
        verify(!leverageButton().checked)
        compare(item("leverageUnsetButton").enabled, false)
        verify(!item("leverageCurve").visible)
        verify(!item("leveragePoints").visible)
    }

    function test_11_tabsSwitchTables() {
        var first = table()
        var tabs = item("leverageTabs")
        mouseClick(item("leverageTab2"))
        compare(tabs.currentIndex, 2)
        verify(table() !== first)
        compare(table().assignToRunIdx, 0)
        compare(table().assignToSuspIdx, 1)
        compare(row(1).shockField.text, "")
        fill([["30", "80"]])
        mouseClick(item("leverageTab0"))
        compare(table(), first)
        compare(row(1).shockField.text, "40")
        mouseClick(item("leverageTab2"))
        compare(row(1).shockField.text, "30")
        mouseClick(item("leverageTab0"))
    }

    function test_12_foundFileIsPlottedAndFitted() {
        mouseClick(item("leverageClearButton"))
        fill([["50", "125"]])
        table().interpolated = true
        table().isSet = true
        configureSpy.clear()
        table().plotAndInterpolateChart()
        compare(table().plotted, true)
        compare(table().maxWheelT, 125)
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 125)
        tryVerify(function () { return configureSpy.count > 0 })
        shot("leverage-popup-found-file")
        popup.close()
        tryVerify(function () { return !popup.visible })
    }

    // A table that stops short of the run's shock travel is not applied: the message names
    // both travels and the curve in use stays.
    function test_13_shortTableIsRefused() {
        openPopup()
        mouseClick(item("leverageClearButton"))
        fill([["5", "15"]])
        mouseClick(item("leveragePlotButton"))
        var before = TestSupport.messages().length
        mouseClick(item("leverageInterpolateButton"))
        var told = TestSupport.messages()
        compare(told.length, before + 1)
        verify(told[told.length - 1].indexOf("reaches a shock travel of 5.0 mm, short of the") > 0, told[told.length - 1])
        compare(table().interpolationModel.data(table().interpolationModel.index(50, 1)), 125)
        shot("leverage-popup-short-table")
        popup.close()
        tryVerify(function () { return !popup.visible })
    }

    function openKind(kind, name) {
        var path = TestSupport.writeRunWithNotes(folder, name, kind, 4000, { shockSensorLength: 10 })
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" })
    }

    // A table assigned on a run with other suspensions than the one opened next: the box names
    // the suspension the table acts on in the new run, never the first entry of its new list.
    function test_14_suspensionAfterAnotherVehicle_data() {
        return [
            { tag: "a car's front right, then a bike: the shock", first: "v3-car", pick: 1, then: "v3-mtb",
              index: 1, text: "Assign to (Shock)" },
            { tag: "a car's rear left, then a bike: the shock", first: "v3-car", pick: 2, then: "v3-mtb",
              index: 1, text: "Assign to (Shock)" },
            { tag: "a bike's shock, then a car: its front right", first: "v3-mtb", pick: 1, then: "v3-car",
              index: 1, text: "Assign to (Front right)" }
        ]
    }
    function test_14_suspensionAfterAnotherVehicle(data) {
        table().isSet = false
        table().interpolated = false
        table().clearTable()
        openKind(data.first, "First " + data.tag)
        openPopup()
        var suspBox = item("leverageSuspBox")
        suspBox.activated(data.pick)
        compare(table().assignToSuspIdx, data.pick)
        popup.close()
        tryVerify(function () { return !popup.visible })

        openKind(data.then, "Then " + data.tag)
        openPopup()
        suspBox = item("leverageSuspBox")
        compare(table().assignToSuspIdx, data.index)
        compare(suspBox.currentIndex, data.index)
        compare(suspBox.displayText, data.text)
        popup.close()
        tryVerify(function () { return !popup.visible })
    }
}
