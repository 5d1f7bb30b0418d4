import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// Every kind of run the generator makes, opened in the real main window: the views the side
// bar offers are those of what the run carries, each brake is shown in its own kind's unit, the
// summary names the kind of each brake, the suspensions carry the kind's names on the stack
// view, the summary and the report's stack-view page, and no text anywhere reads NaN.
TestCase {
    id: testCase
    name: "RunKinds"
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

    function initTestCase() {
        runsFolder = TestSupport.makeFolder("kinds")
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1366
        window.height = 768
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
    }

    function cleanupTestCase() {
        // What the kinds themselves log: the offscreen platform's note, a Z3 ADO header naming
        // one brake on two inputs, and the travels a first-generation car's or quad's notes
        // cannot give (they hold no sensor length).
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                   && !/^Sensor type \d+ of CH\d feeds the same channel as CH\d: its samples are ignored$/.test(w)
                   && !/^Suspension \d: maximum travel \d+ mm, sensor length 0 mm; travel not computed$/.test(w)
        }), [])
        window.destroy()
    }

    function showView(view, name) {
        mouseClick(sideBar.viewButton(view))
        var shown = Fixture.byName(page, name)
        tryVerify(function () { return shown.visible && !page.viewStack.busy }, 30000)
        return shown
    }

    function test_everyKind_data() {
        var all = ["StackView", "SuspensionView", "PositionDistView", "VelocityDistView", "DynamicBalanceView",
                   "PosVsVeloView", "StrokeLengthView", "ImuDistView", "IncrementalChartsView", "ImuChartsView",
                   "BrakesSpeedDistView", "FrequencyAnalysisView", "SummaryView", "ComparisonView",
                   "AutoTuningView", "NotesView"]
        var withAcc = all.slice(0, 12).concat(["AccelerometerDistView"], all.slice(12))
        var noSuspension = ["StackView", "ImuDistView", "IncrementalChartsView", "ImuChartsView",
                            "BrakesSpeedDistView", "SummaryView", "ComparisonView", "NotesView"]
        var bike = ["Fork", "Shock"]
        var quad = ["Front left", "Front right", "Rear"]
        var car = ["Front left", "Front right", "Rear left", "Rear right"]
        var digital2 = ["DIGITAL", "DIGITAL"]
        // kind, the views offered, the kind of brake 1 and 2 ("" none), the summary's sampling
        // mode (null: the timing layout has none) and the suspension names.
        var rows = [
            ["v2-mtb-fw20", all, digital2, "DIGITAL", bike], ["v2-mtb", all, digital2, "DIGITAL", bike],
            ["v2-mx", all, digital2, "DIGITAL", bike], ["v2-car", all, ["", ""], "DIGITAL", car],
            ["v2-quad", all, digital2, "DIGITAL", quad], ["v3-mtb", all, digital2, "DIGITAL", bike],
            ["v3-mx", all, digital2, "DIGITAL", bike], ["v3-lite", all, ["", ""], "DIGITAL", bike],
            ["v3-2conn", all, ["", ""], "DIGITAL", bike],
            ["v3-haltrive", all, ["HALTRIVE", "HALTRIVE"], "HALTRIVE", bike],
            ["v3-torvanesk", withAcc, digital2, "DIGITAL", bike], ["v3-quilmaret", all, ["", ""], "DIGITAL", bike],
            ["v3-fenna", all, digital2, "DIGITAL", bike], ["v3-orlu", withAcc, ["", ""], "DIGITAL", bike],
            ["v3-dravo", all, digital2, "DIGITAL", bike], ["v3-vune", withAcc, ["", ""], "DIGITAL", bike],
            ["v3-melstar", withAcc, ["", ""], "DIGITAL", bike], ["v3-holvirent", withAcc, digital2, "DIGITAL", bike],
            ["v3-prante", withAcc, ["", ""], "DIGITAL", bike], ["v3-qav", withAcc, ["", ""], "DIGITAL", bike],
            ["v3-glov", withAcc, ["", ""], "DIGITAL", bike], ["v3-zindercap", withAcc, ["", ""], "DIGITAL", bike],
            ["v3-nolte", withAcc, ["", ""], "DIGITAL", bike], ["v3-wexor", withAcc, ["", ""], "DIGITAL", bike],
            ["v3-tarnovik", withAcc, digital2, "DIGITAL", bike], ["v3-car", all, ["", ""], "DIGITAL", car],
            ["v3-quad", all, digital2, "DIGITAL", quad], ["pro3", all, ["", ""], "DIGITAL", bike],
            ["pro3-no-suspension", noSuspension, ["DIGITAL", "PRESSURE"], "DIGITAL / PRESSURE", []],
            ["pro5", all, ["DIGITAL", ""], "DIGITAL", bike],
            ["pro8", withAcc, ["DIGITAL", "ANALOG"], "DIGITAL / ANALOG", bike],
            ["pro8-mx", withAcc, ["ANALOG", ""], "ANALOG", bike],
            ["pro5-torvanesk", withAcc, ["PRESSURE", ""], "PRESSURE", bike],
            ["pro-car", all, ["", ""], "DIGITAL", car], ["pro-quad", all, digital2, "DIGITAL", quad],
            ["chr-v10", ["StackView", "ImuDistView", "SummaryView"], ["", ""], null, []],
            ["chr-v11", ["StackView", "ImuDistView", "SummaryView"], ["", ""], null, []],
            ["calderun", all.concat(["PressureDistView"]), digital2, "DIGITAL", bike]
        ]
        // The kinds without a wheel-speed sensor.
        var noWheelSpeed = ["v2-car", "v2-quad", "v3-2conn", "v3-orlu", "v3-qav", "v3-glov", "v3-zindercap",
                            "v3-nolte", "v3-car", "v3-quad", "pro-car", "pro-quad"]
        return rows.map(function (r) {
            return { tag: r[0], kind: r[0], views: r[1], brakes: r[2], samplingMode: r[3], names: r[4],
                     wheelSpeed: noWheelSpeed.indexOf(r[0]) < 0 }
        })
    }

    function test_everyKind(data) {
        mouseClick(sideBar.viewButton(JolViews.StackView))
        var path = TestSupport.writeRun(runsFolder, data.kind, data.kind, 3000, "ride")
        verify(path !== "", data.kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })

        // The views the side bar offers.
        var offered = []
        for (var i = 0; i < sideBar.viewEntries.length; ++i) {
            var entry = sideBar.viewEntries[i]
            if (sideBar.viewButton(entry.view).visible)
                offered.push(entry.key)
        }
        compare(offered, data.views)

        // The brakes row of the stack view: each brake in its kind's unit.
        var stack = showView(JolViews.StackView, "stackView")
        var row = Fixture.byName(stack, "stackRow8")
        var brakes = data.brakes.filter(function (b) { return b !== "" })
        compare(row.visible, brakes.length > 0)
        var suffix = function (mode) {
            return mode === "PRESSURE" ? " bar" : mode === "HALTRIVE" ? " Nm" : " s"
        }
        var axisUnit = function (mode) {
            return mode === "PRESSURE" ? " bar" : mode === "HALTRIVE" ? " Nm" : ""
        }
        if (brakes.length > 0) {
            var common = brakes.every(function (b) { return b === brakes[0] }) ? brakes[0] : ""
            compare(row.panel.title, common === "PRESSURE" ? "Brake pressure" : common === "HALTRIVE" ? "Haltrive" : "Brakes")
            var texts = [row.panel.leftColText, row.panel.rightColText]
            var items = [row.chartComponent.chartItem1, row.chartComponent.chartItem2]
            for (var b = 0; b < 2; ++b) {
                if (data.brakes[b] === "") {
                    compare(texts[b], "-", "brake " + (b + 1))
                    continue
                }
                verify(/^-?\d+\.\d /.test(texts[b]) && texts[b].endsWith(suffix(data.brakes[b])),
                       "brake " + (b + 1) + ": " + texts[b])
                // The trace's labels are written in the unit of the scale it is drawn on.
                compare(items[b].axis.axisUnit, axisUnit(data.brakes[b]), "brake " + (b + 1))
            }
        }
        // The speed row draws and labels a wheel sensor's speed only for a run with one.
        var speedRow = Fixture.byName(stack, "stackRow5")
        verify(speedRow.visible)
        compare(speedRow.chartComponent.chartItem.visible, data.wheelSpeed)
        verify(speedRow.chartComponent.gpsChartItem.visible)

        // The suspensions' names on the stack view.
        var stackNames = []
        for (i = 1; i <= 4; ++i) {
            var suspRow = Fixture.byName(stack, "stackRow" + i)
            if (suspRow.visible)
                stackNames.push(suspRow.panel.title)
        }
        compare(stackNames, data.names)

        // The report's stack-view page names them alike (the report's pages are made in the
        // background).
        tryVerify(function () { return Fixture.byName(window.contentItem, "LeverageSuspensionView_Report") !== null }, 30000)
        var report = Fixture.byName(window.contentItem, "LeverageSuspensionView_Report")
        var reportNames = []
        for (i = 0; i < 4; ++i) {
            var reportRow = report.rowOf(report.charts[i])
            if (reportRow.visible)
                reportNames.push(reportRow.title)
        }
        compare(reportNames, data.names)

        // The summary: the kind of each brake, the suspensions' names, a brakes panel for a run
        // with a brake.
        var summary = showView(JolViews.SummaryView, "summaryView")
        if (data.samplingMode !== null) {
            tryVerify(function () { return Fixture.byName(summary, "summarySamplingMode") !== null }, 30000)
            compare(Fixture.byName(summary, "summarySamplingMode").dataTxt, data.samplingMode)
        }
        var summaryNames = []
        for (i = 1; i <= 4; ++i) {
            var panel = Fixture.byName(summary, "summarySuspPanel" + i)
            if (panel && panel.visible && panel.parent.visible)
                summaryNames.push(panel.title)
        }
        compare(summaryNames, data.names)

        // No figure anywhere, on the views shown or on the report's pages, reads NaN.
        var nan = Fixture.find(window.contentItem, function (o) {
            return typeof o.text === "string" && /\bNaN\b|\binf\b/.test(o.text)
        })
        verify(nan === null, nan ? nan + ": " + nan.text : "")
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }
}
