import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The summary view of the real main window: panel titles by run and travel type, the customer
// rows, the two run-data layouts, the comparison column, the synchronisation tool, and the
// figures of a generated run following the selection.
TestCase {
    id: testCase
    name: "SummaryView"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    readonly property QtObject summary: Jol.run.mainData.summary
    readonly property QtObject record: Jol.run.mainData.summary.summaryData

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
    SignalSpy {
        id: sectionSpy
        target: Jol.run.mainData.summary.summaryData
        signalName: "suspWheelSectionChanged"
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
        view = Fixture.byName(page, "summaryView")
        verify(view)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function showSummary() {
        mouseClick(sideBar.viewButton(JolViews.SummaryView))
        tryVerify(function () { return view.visible && !page.viewStack.busy }, 30000)
        tryVerify(function () { return item("summarySuspPanel1") !== null })
    }

    // Another unit offers other views: a change of device type brings the stack view back,
    // and the summary is shown again once the summary has faded out. Waiting for the fade
    // matters: until it ends the summary still reads as visible, and it then hides for good.
    function setDeviceType(type) {
        if (CppUiLogic.deviceType === type)
            return
        var shown = view.visible
        CppUiLogic.deviceType = type
        if (!shown)
            return
        compare(page.viewStack.currentItem, Fixture.byName(page, "stackView"))
        tryVerify(function () { return !view.visible && !page.viewStack.busy }, 30000)
        showSummary()
    }

    function showStack() {
        mouseClick(sideBar.viewButton(JolViews.StackView))
        tryVerify(function () { return !view.visible && !page.viewStack.busy })
    }

    function init() {
        CppUiLogic.runType = "MTB"
        CppUiLogic.customRunType = ""
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        setDeviceType(DeviceType.Telemetry)
        if (!view.visible)
            showSummary()
    }

    function item(name) {
        return Fixture.byName(view, name)
    }

    // What a summary row shows in its main and in its comparison column.
    function mainText(name) {
        var row = item(name)
        verify(row, name)
        return row.withUnit(row.mainDataTxt)
    }
    function compText(name) {
        var row = item(name)
        verify(row, name)
        return row.withUnit(row.compDataTxt)
    }

    // The flags are stored silently; their writer announces a batch.
    function setSusp(n, present) {
        ChartsVisibMgr["susp" + n] = present
        ChartsVisibMgr.visibilityChanged()
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(300)
        verify(TestSupport.grabWindow(window, path), path)
    }

    function test_1_titlesByRunAndTravelType_data() {
        return [
            { tag: "MTB suspension", runType: "MTB", travel: SuspTravelType.Suspension,
              titles: ["Fork", "Shock"], rear: false },
            { tag: "MTB wheel", runType: "MTB", travel: SuspTravelType.Wheel,
              titles: ["Front wheel", "Rear wheel"], rear: false },
            { tag: "MX suspension", runType: "MX", travel: SuspTravelType.Suspension,
              titles: ["Fork", "Shock"], rear: false },
            { tag: "MX wheel", runType: "MX", travel: SuspTravelType.Wheel,
              titles: ["Front wheel", "Rear wheel"], rear: false },
            { tag: "QUAD", runType: "QUAD", travel: SuspTravelType.Suspension,
              titles: ["Front left", "Front right", "Rear", "Rear right"], rear: true },
            { tag: "CAR", runType: "CAR", travel: SuspTravelType.Wheel,
              titles: ["Front left", "Front right", "Rear left", "Rear right"], rear: true }
        ]
    }

    function test_1_titlesByRunAndTravelType(data) {
        setSusp(3, true)
        setSusp(4, true)
        CppUiLogic.runType = data.runType
        CppUiLogic.suspTravelType = data.travel
        for (var k = 0; k < data.titles.length; ++k)
            compare(item("summarySuspPanel" + (k + 1)).title, data.titles[k])
        compare(item("summaryRearRow").visible, data.rear)
        compare(item("summarySuspPanel3").visible, data.rear)
        compare(item("summarySuspPanel4").visible, data.rear)
        // The 95th-percentile rows belong to the first two panels only.
        verify(item("summaryPosition95th1").visible)
        verify(item("summaryPosition95th2").visible)
        if (data.rear) {
            verify(!item("summaryPosition95th3").visible)
            verify(!item("summaryPosition95th4").visible)
            shot("summary-" + data.runType.toLowerCase())
        }
        // A panel follows its suspension's presence.
        setSusp(2, false)
        compare(item("summarySuspPanel2").visible, false)
        verify(item("summarySuspPanel1").visible)
        setSusp(2, true)
        setSusp(4, false)
        compare(item("summarySuspPanel4").visible, false)
        setSusp(3, false)
    }

    // The travel type picks the suspension or the wheel members.
    function test_2_travelTypePicksTheMembers() {
        var section = record.suspWheelSection[0]
        section.suspPercAvg = 31.25
        section.suspMmAvg = 50
        section.wheelPercAvg = 12.5
        section.wheelMmAvg = 25.04
        section.suspTotalStrokeMm = 12.3456
        section.wheelTotalStrokeMm = 2.5
        // Section members are announced by the record's end signal.
        record.suspWheelSectionChanged()
        compare(mainText("summaryPositionAvg1"), "31.3 % - 50.0 mm")
        compare(mainText("summaryStrokeTotal1"), "12.35 m")
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        compare(mainText("summaryPositionAvg1"), "12.5 % - 25.0 mm")
        compare(mainText("summaryStrokeTotal1"), "2.50 m")
        section.suspPercAvg = 0
        section.suspMmAvg = 0
        section.wheelPercAvg = 0
        section.wheelMmAvg = 0
        section.suspTotalStrokeMm = 0
        section.wheelTotalStrokeMm = 0
        record.suspWheelSectionChanged()
    }

    function test_3_customerRows_data() {
        return [
            { tag: "CALDERUN", custom: "CALDERUN", shown: true },
            { tag: "none", custom: "", shown: false },
            { tag: "other customer", custom: "TORVANESK-0", shown: false }
        ]
    }

    function test_3_customerRows(data) {
        CppUiLogic.customRunType = data.custom
        compare(item("summaryCustomerRows1").visible, data.shown)
        compare(item("summaryCustomerRows2").visible, data.shown)
        setSusp(3, true)
        CppUiLogic.runType = "QUAD"
        compare(item("summaryCustomerRows3").visible, false)
        setSusp(3, false)
    }

    function test_4_runDataLayouts_data() {
        return [
            { tag: "telemetry", device: DeviceType.Telemetry, fw: FwVersion.V3_X, timing: false, optional: true },
            { tag: "timing 1.1", device: DeviceType.Zuroza, fw: FwVersion.ZurozaV1_1, timing: true, optional: true },
            { tag: "timing 1.0", device: DeviceType.Zuroza, fw: FwVersion.ZurozaV1_0, timing: true, optional: false }
        ]
    }

    function test_4_runDataLayouts(data) {
        var controller = Jol.run.mainData.controller
        var fw = controller.fwVersion_E
        controller.fwVersion_E = data.fw
        setDeviceType(data.device)
        verify(view.visible)
        var loader = item("summaryRunDataLoader")
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null }, 30000)
        compare(loader.item.objectName, data.timing ? "summaryTimingLayout" : "summaryStandardLayout")
        if (data.timing) {
            // The layout is shown once the asynchronous loader has placed it.
            // Searched in the loaded layout: a replaced one may linger until it is deleted.
            tryCompare(Fixture.byName(loader.item, "summaryLapType"), "visible", data.optional, 30000)
            tryCompare(Fixture.byName(loader.item, "summaryHeartRateSensor"), "visible", data.optional, 30000)
            tryCompare(Fixture.byName(loader.item, "summaryPowerSensor"), "visible", data.optional, 30000)
        } else if (!Jol.run.mainData.isOpen) {
            compare(item("summarySamplingRate").dataTxt, "0 Hz")
            compare(item("summaryFirmware").dataTxt, "v0.0")
        }
        controller.fwVersion_E = fw
    }

    // Embedded in the comparison view without a comparison run: the second column holds the
    // placeholders.
    function test_5_comparisonPlaceholders() {
        verify(!Jol.run.comparData.isOpen)
        var runName = item("summaryRunName")
        compare(runName.isComparison, false)
        view.isCompView = true
        compare(runName.isComparison, true)
        compare(item("summaryRunInfo").isComparison, true)
        compare(compText("summaryRunName"), "-")
        compare(compText("summaryPositionAvg1"), "0 % - 0 mm")
        compare(compText("summaryPosition95th2"), "0 % - 0 mm")
        compare(compText("summaryTotalRunTime"), "0 s")
        compare(compText("summaryAccTotalRms"), "0 g")
        compare(compText("summaryFrontBrakeTotal"), "0 s")
        compare(compText("summaryCompressionMax1"), "0 mm/s")
        shot("summary-compview-placeholders")
        view.isCompView = false
        compare(runName.isComparison, false)
    }

    function test_6_syncToolEnabledRule_data() {
        return [
            { tag: "no selection", from: 0, to: 1, sync: false, enabled: false },
            { tag: "start moved", from: 0.2, to: 1, sync: false, enabled: true },
            { tag: "end moved", from: 0, to: 0.7, sync: false, enabled: true },
            { tag: "no selection, synchronised", from: 0, to: 1, sync: true, enabled: true }
        ]
    }

    function test_6_syncToolEnabledRule(data) {
        CppUiLogic.selectionFrom = data.from
        CppUiLogic.selectionTo = data.to
        summary.syncSelec = data.sync
        var button = item("summarySyncButton")
        compare(button.enabled, data.enabled)
        compare(button.checked, data.sync)
        summary.syncSelec = false
        CppUiLogic.selectionFrom = 0
        CppUiLogic.selectionTo = 1
    }

    function test_7_movingTime() {
        record.gpsTotalMovingTime = 125
        compare(mainText("summaryMovingTime"), "125.0 s")
        record.gpsTotalMovingTime = 0
        compare(mainText("summaryMovingTime"), "0.0 s")
    }

    // A generated run fills the rows; the tool and each chart update follow the selection.
    function test_8_generatedRun() {
        var folder = TestSupport.makeFolder("summary runs")
        var path = TestSupport.writeRun(folder, "Ride.2021", "v3-mtb", 20000)
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        showStack()
        showSummary()

        compare(mainText("summaryRunName"), "Ride")
        var whole = record.totalRunTime
        verify(whole > 0)
        compare(mainText("summaryTotalRunTime"), whole.toFixed(1) + " s")
        compare(mainText("summaryGpsDistance"), record.gpsTotalDistance.toFixed(1) + " m")
        compare(mainText("summaryAccXRms"), record.internalAccRms.x.toFixed(4) + " g")
        var front = record.suspWheelSection[0]
        compare(mainText("summaryPositionAvg1"),
                front.suspPercAvg.toFixed(1) + " % - " + front.suspMmAvg.toFixed(1) + " mm")
        compare(mainText("summaryFrontBrakeTotal"), front.brakeTotalTime.toFixed(1) + " s")
        compare(item("summarySamplingRate").dataTxt, Jol.run.mainData.header.headerData.samplingRate + " Hz")
        shot("summary-v3-mtb")

        // The tool: on over a quarter of the run, with the map panel shown.
        CppUiLogic.selectionFrom = 0.25
        CppUiLogic.selectionTo = 0.5
        CppUiLogic.selectionFromAxis = 0.25
        CppUiLogic.selectionToAxis = 0.5
        UiLogic.mapAltPanelVisible = false
        var button = item("summarySyncButton")
        mouseClick(button)
        verify(summary.syncSelec)
        verify(button.checked)
        verify(UiLogic.mapAltPanelVisible)
        // The figures are computed as a task of the run and arrive a moment later.
        tryVerify(function () { return Math.abs(record.totalRunTime - whole / 4) < 0.01 })
        compare(mainText("summaryTotalRunTime"), record.totalRunTime.toFixed(1) + " s")
        compare(mainText("summaryAccXRms"), record.internalAccRms.x.toFixed(4) + " g")

        // A chart update recomputes over the new selection.
        CppUiLogic.selectionFromAxis = 0
        CppUiLogic.selectionToAxis = 0.125
        JolSM.summaryView.updateCharts("")
        tryVerify(function () { return Math.abs(record.totalRunTime - whole / 8) < 0.01 })
        compare(mainText("summaryTotalRunTime"), record.totalRunTime.toFixed(1) + " s")

        // Off again: the whole run.
        mouseClick(button)
        verify(!summary.syncSelec)
        tryCompare(record, "totalRunTime", whole)
        JolSM.summaryView.updateCharts("")
        compare(record.totalRunTime, whole)
        CppUiLogic.selectionFrom = 0
        CppUiLogic.selectionTo = 1
        CppUiLogic.selectionFromAxis = 0
        CppUiLogic.selectionToAxis = 1
    }

    function openRide(name, options) {
        var folder = TestSupport.makeFolder("summary rides")
        var path = TestSupport.writeRide(folder, name, options)
        verify(path !== "", name)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        showStack()
        showSummary()
    }

    // A figure of a sensor the run does not have reads "-", not 0: the GPS rows of a ride
    // without a GPS fix, the wheel-sensor rows of a car without wheel sensors; the figures it
    // has read numbers.
    function test_9_sensorsTheRunHasNot_data() {
        var gps = ["summaryMovingTime", "summaryGpsAvg", "summaryGpsMax", "summaryGpsDistance"]
        var sensor = ["summarySensorAvg", "summarySensorMax", "summarySensorDistance"]
        return [
            { tag: "a ride without GPS", ride: { seconds: 20, gps: false }, dash: gps, numbers: sensor },
            { tag: "a car without wheel sensors", ride: { seconds: 20, kind: "v3-car" }, dash: sensor, numbers: gps },
            { tag: "a ride with both", ride: { seconds: 20 }, dash: [], numbers: gps.concat(sensor) }
        ]
    }
    function test_9_sensorsTheRunHasNot(data) {
        openRide("Sensors " + data.tag, data.ride)
        data.dash.forEach(function (name) { compare(mainText(name), "-", name) })
        data.numbers.forEach(function (name) {
            var text = mainText(name)
            verify(/^[0-9]+\.[0-9]( .+)?$/.test(text), name + ": " + text)
        })
        shot("summary-sensors-" + data.tag.replace(/ /g, "-"))
    }

    // The timing device's sensor distance is the distance its own speed covers: the mean speed
    // over the run's time, in metres, as the summary's other rows give them.
    function test_9b_timingDeviceDistance() {
        var folder = TestSupport.makeFolder("summary timing")
        var path = TestSupport.writeRun(folder, "Timing", "chr-v11", 60000, "ride")
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The generated timing device's notes name suspension travels without sensors: the
        // program says it computes no travel from them, which is no concern of these figures.
        TestSupport.warnings().forEach(function (w) {
            verify(w.indexOf("travel not computed") >= 0 || w.indexOf("This plugin does not support ") === 0, w)
        })
        TestSupport.clearWarnings()
        showStack()
        showSummary()
        var speed = record.sensorAvgSpeed
        verify(speed > 5, "mean speed " + speed)
        var covered = speed / 3.6 * record.totalRunTime
        var distance = record.sensorTotalDistance
        verify(Math.abs(distance - covered) <= 0.01 * covered + 1, distance + " m against " + covered + " m")
        compare(mainText("summarySensorDistance"), distance.toFixed(1) + " m")
        shot("summary-timing-device")
        // The next tests start from a telemetry run.
        openRide("After the timing device", { seconds: 20 })
    }

    // Over a range of a few samples the velocity rows agree with their counters: a compression
    // (rebound) the counter does not count has no figures ("-"), and a 95th percentile is never
    // beyond its peak.
    function test_9c_shortRangeFigures_data() {
        return [
            { tag: "two samples", samples: 2 },
            { tag: "ten samples", samples: 10 }
        ]
    }
    function test_9c_shortRangeFigures(data) {
        openRide("Short ranges", { seconds: 20 })
        var n = Jol.run.mainData.model.getColumnLimit(DataFields.SuspensionTime)
        var checked = 0
        for (var k = 0; k < 12; ++k) {
            var from = (1031 + k * 1487) / n
            CppUiLogic.selectionFromAxis = from
            CppUiLogic.selectionToAxis = from + data.samples / n
            summary.syncSelec = true
            sectionSpy.clear()
            summary.updateCalcs()
            // The figures are taken over in one step, which announces the sections.
            tryVerify(function () { return sectionSpy.count > 0 })
            for (var p = 1; p <= 2; ++p) {
                var kinds = [["Compression", 1], ["Rebound", -1]]
                for (var i = 0; i < kinds.length; ++i) {
                    var name = kinds[i][0]
                    var counter = mainText("summary" + name + "Counter" + p)
                    var avg = mainText("summary" + name + "Avg" + p)
                    var max = mainText("summary" + (name === "Compression" ? "CompressionMax" : "ReboundMax") + p)
                    var p95 = mainText("summary" + name + "95th" + p)
                    if (counter === "0 times") {
                        ++checked
                        compare([avg, max, p95], ["-", "-", "-"], name + " " + p + " from " + from * n)
                    } else if (max !== "-" && p95 !== "-") {
                        var sign = kinds[i][1]
                        verify(sign * parseFloat(p95) <= sign * parseFloat(max),
                               name + " " + p + ": 95th " + p95 + " beyond its max " + max)
                    }
                }
            }
        }
        verify(checked > 0)
        summary.syncSelec = false
        CppUiLogic.selectionFromAxis = 0
        CppUiLogic.selectionToAxis = 1
    }

    // Beside another run, a figure of a suspension one of the runs does not have reads "-" in
    // that run's column (a bike's beside a car's rear suspensions), counters included; a
    // suspension it has reads its figures.
    function test_9d_suspensionsOneRunHasNot_data() {
        return [
            { tag: "a bike compared with a car", main: { seconds: 20 }, comp: { seconds: 20, kind: "v3-car" },
              mainSuspensions: 2, compSuspensions: 4 },
            { tag: "a car compared with a bike", main: { seconds: 20, kind: "v3-car" }, comp: { seconds: 20 },
              mainSuspensions: 4, compSuspensions: 2 }
        ]
    }
    function test_9d_suspensionsOneRunHasNot(data) {
        // The comparison run first, then the main run opened beside it: the panels are the main
        // run's.
        if (!Jol.run.mainData.isOpen)
            openRide("First " + data.tag, { seconds: 20 })
        var folder = TestSupport.makeFolder("summary comparison")
        var other = TestSupport.writeRide(folder, "Comparison " + data.tag, data.comp)
        compFinishedSpy.clear()
        TestSupport.answerQuestions(true)
        Jol.run.comparison.loadComparisonRun(TestSupport.fileUrl(other), "Overlap", "Overlap %1")
        compFinishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.comparData.isOpen && JolSM.activeState === "idle" })
        openRide("Main " + data.tag, data.main)
        verify(Jol.run.comparData.isOpen)
        view.isCompView = true
        var rows = ["summaryPositionAvg", "summaryCompressionMax", "summaryCompressionCounter", "summaryReboundCounter",
                    "summaryStrokeTotal"]
        var shown = 0
        for (var p = 1; p <= 4; ++p) {
            var panel = item("summarySuspPanel" + p)
            if (!panel || !panel.visible)
                continue
            ++shown
            rows.forEach(function (name) {
                var texts = [[mainText(name + p), p <= data.mainSuspensions], [compText(name + p), p <= data.compSuspensions]]
                texts.forEach(function (t, column) {
                    if (t[1])
                        verify(/^[0-9]/.test(t[0]), name + p + " column " + column + ": " + t[0])
                    else
                        compare(t[0], "-", name + p + " column " + column)
                })
            })
        }
        compare(shown, data.mainSuspensions)
        shot("summary-comparison-" + data.tag.replace(/ /g, "-"))
        view.isCompView = false
    }
}
