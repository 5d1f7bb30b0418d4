import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The IMU, external-accelerometer and brake-and-speed distribution views of the real main
// window: the chart documents on their own (as the report pages place them), the axes before
// any run, the resolution and hide-zero sequences on generated runs, the panels a run's
// sensors give, the brake and speed axes and labels, and the zoom table of every enlarged
// window.
TestCase {
    id: testCase
    name: "InertialBrakeDist"
    when: windowShown

    property var window: null
    property var page: null
    property string openKind: ""
    // The names of the inspection page that the chart documents reach, as a report page
    // outside the views gives them.
    readonly property QtObject jolMainRun: Jol.run.mainData
    readonly property QtObject jolModel: Jol.run.mainData.model
    readonly property string views: "qrc:/SourceCode/QML/pInspection/Views/"

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: configurationSpy
        target: JolSM
        signalName: "startConfiguration"
    }
    SignalSpy {
        id: configureSpy
        signalName: "configureCharts"
    }
    SignalSpy {
        id: timerSpy
        signalName: "triggered"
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
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // Where each chart of these views lives.
    readonly property var charts: ({
        acceleration: { view: JolViews.ImuDistView, name: "imuDistView", chart: "accDistChart",
                        controls: "accDistControls", viewModel: JolSM.imuDistView },
        rotation: { view: JolViews.ImuDistView, name: "imuDistView", chart: "gyroDistChart",
                    controls: "gyroDistControls", viewModel: JolSM.imuDistView },
        external: { view: JolViews.AccelerometerDistView, name: "accDistView", chart: "extAccDistChart",
                    controls: "extAccDistControls", viewModel: JolSM.accDistView },
        brakes: { view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView", chart: "brakesDistChart",
                  controls: "brakesDistControls", viewModel: JolSM.brakesSpeedDistView },
        speed: { view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView", chart: "speedDistChart",
                 controls: "speedDistControls", viewModel: JolSM.brakesSpeedDistView }
    })
    function pageChart(key) {
        return item(showView(charts[key].view, charts[key].name), charts[key].chart)
    }

    function showView(view, name) {
        JolSM.switchView(view)
        var v = Fixture.byName(page, name)
        verify(v, name)
        tryVerify(function () { return v.visible && !page.viewStack.busy && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        return v
    }

    function item(root, name) {
        var found = Fixture.byName(root, name)
        verify(found, name)
        return found
    }

    function openRun(kind) {
        if (openKind === kind)
            return
        var folder = TestSupport.makeFolder("distribution runs")
        var path = TestSupport.writeRun(folder, "Dist-" + kind, kind, 20000, "ride")
        verify(path !== "", kind)
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        openKind = kind
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function select(from, to) {
        SelecMgr.selectionFrom = from
        SelecMgr.selectionTo = to
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The heights of a series, bin by bin.
    function heights(series) {
        var values = []
        var n = jolModel.getColumnLimit(series.yColumn)
        for (var i = 0; i < n; ++i)
            values.push(series.getValueAt(i))
        return values
    }

    function setFlags(names, value) {
        for (var i = 0; i < names.length; ++i)
            UiLogic[names[i]] = value
    }

    // The number of colours a chart shows: its series are painted only when the chart finds
    // them among its children.
    function chartColours(chart, name) {
        chart.renderJolChart()
        var path = TestSupport.artifactDir + "/" + name + ".png"
        var saved = false
        chart.grabToImage(function (result) { saved = result.saveToFile(path) })
        tryVerify(function () { return saved }, 5000, path)
        return TestSupport.colourCount(path)
    }

    function shot(target, name) {
        waitForRendering(target.contentItem)
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(target, path), path)
    }

    // Every chart document on its own, as a report page places it: disabled, it neither runs
    // the hide-zero sequence nor follows the view's cycles, and it renders on request.
    function test_a_documentsAlone_data() {
        return [
            { tag: "acceleration", doc: "ImuDistribution/Chart_AccelerometerDist.qml", count: 6,
              flag: "distAccHideZeros", viewModel: JolSM.imuDistView, pageChart: "accDistChart" },
            { tag: "rotation rate", doc: "ImuDistribution/Chart_GyroscopeDist.qml", count: 6,
              flag: "distGyroHideZeros", viewModel: JolSM.imuDistView, pageChart: "gyroDistChart" },
            { tag: "external", doc: "AccelerometerDistribution/Chart_ExtAccelerometerDist.qml", count: 32,
              flag: "extAccDistHideZeros", viewModel: JolSM.accDistView, pageChart: "extAccDistChart" },
            { tag: "brakes", doc: "BrakesSpeedDistribution/Chart_BrakesDist.qml", count: 4,
              flag: "distBrakeHideZeros", viewModel: JolSM.brakesSpeedDistView, pageChart: "brakesDistChart" },
            { tag: "speed", doc: "BrakesSpeedDistribution/Chart_SpeedDist.qml", count: 3,
              flag: "", viewModel: JolSM.brakesSpeedDistView, pageChart: "speedDistChart" }
        ]
    }

    function test_a_documentsAlone(data) {
        var component = Qt.createComponent(views + data.doc)
        compare(component.status, Component.Ready, component.errorString())
        var chart = component.createObject(window.contentItem, { enabled: false, width: 600, height: 300 })
        verify(chart)
        compare(chart.series.length, data.count)
        chart.series.forEach(function (s) { compare(s.model, jolModel) })
        chart.renderJolChart()
        compare(chart.chart.dirty, false)
        // The page's own chart runs the sequence; switched off, nothing else does.
        var pageChart = item(page, data.pageChart)
        pageChart.enabled = false
        configurationSpy.clear()
        if (data.flag !== "") {
            UiLogic[data.flag] = !UiLogic[data.flag]
            UiLogic[data.flag] = !UiLogic[data.flag]
        }
        compare(configurationSpy.count, 0)
        pageChart.enabled = true
        if (data.flag !== "") {
            UiLogic[data.flag] = !UiLogic[data.flag]
            compare(configurationSpy.count, 1)
            UiLogic[data.flag] = !UiLogic[data.flag]
            compare(configurationSpy.count, 2)
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        }
        configurationSpy.clear()
        data.viewModel.applySelection("")
        data.viewModel.configureCharts("")
        compare(configurationSpy.count, 0)
        compare(chart.chart.dirty, false)
        // Enabled, it follows the view's cycles.
        chart.enabled = true
        data.viewModel.applySelection("")
        compare(chart.chart.dirty, true)
        chart.updateJolChart()
        compare(chart.chart.dirty, false)
        chart.destroy()
    }

    // Before any run: with nothing shown every axis runs from 0 to 4, and the resolution
    // buttons are off.
    function test_b_beforeAnyRun_data() {
        return [
            { tag: "acceleration", view: JolViews.ImuDistView, name: "imuDistView", chart: "accDistChart",
              flags: ["distAccXChecked", "distAccYChecked", "distAccZChecked"], controls: "accDistControls" },
            { tag: "rotation rate", view: JolViews.ImuDistView, name: "imuDistView", chart: "gyroDistChart",
              flags: ["distGyroXChecked", "distGyroYChecked", "distGyroZChecked"], controls: "gyroDistControls" },
            { tag: "external", view: JolViews.AccelerometerDistView, name: "accDistView", chart: "extAccDistChart",
              flags: ["extDistAcc100g1Checked", "extDistAcc200g1Checked"], controls: "extAccDistControls" },
            { tag: "brakes", view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView",
              chart: "brakesDistChart", flags: ["distFBrakeChecked", "distRBrakeChecked"], controls: "" },
            { tag: "speed", view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView",
              chart: "speedDistChart", flags: ["sDistSensor1Checked", "sDistSensor2Checked", "sDistGpsChecked"],
              controls: "" }
        ]
    }

    function test_b_beforeAnyRun(data) {
        verify(!Jol.run.mainData.isOpen)
        var view = showView(data.view, data.name)
        var chart = item(view, data.chart)
        setFlags(data.flags, false)
        compare(chart.axis.axisMin, 0)
        compare(chart.axis.axisMaxVal, 4)
        compare(chart.axis.axisMax, 4)
        setFlags(data.flags, true)
        compare(chart.axis.axisMax, 4)
        if (data.controls !== "") {
            var accuracy = item(item(view, data.controls), "accuracyButton")
            verify(accuracy.visible)
            verify(!accuracy.enabled)
        }
    }

    // Each "Accuracy" button gives its family's bin count to the whole-run and the selection
    // series at once.
    function test_c_resolution_data() {
        var families = [
            { name: "acceleration", chart: "accDistChart", controls: "accDistControls", view: JolViews.ImuDistView,
              viewName: "imuDistView", flag: "accDistMoreAccuracy", bins: [32, 64],
              whole: ["AccDistribution_xAxis", "AccDistributionX", "AccDistributionZ"],
              selection: ["AccDistribution_xAxis_Selection", "AccDistributionX_Selection", "AccDistributionZ_Selection"] },
            { name: "rotation rate", chart: "gyroDistChart", controls: "gyroDistControls", view: JolViews.ImuDistView,
              viewName: "imuDistView", flag: "gyroDistMoreAccuracy", bins: [12, 25],
              whole: ["GyroDistribution_xAxis", "GyroDistributionX", "GyroDistributionZ"],
              selection: ["GyroDistribution_xAxis_Selection", "GyroDistributionX_Selection", "GyroDistributionZ_Selection"] },
            { name: "external", chart: "extAccDistChart", controls: "extAccDistControls", view: JolViews.AccelerometerDistView,
              viewName: "accDistView", flag: "extAccDistMoreAccuracy", bins: [50, 200],
              whole: ["ExternalAcc100gDistributionAxisX", "ExternalAcc100gDistribution1", "ExternalAcc200gDistribution1"],
              selection: ["SelectionExternalAcc100gDistributionAxisX", "SelectionExternalAcc100gDistribution1",
                          "SelectionExternalAcc200gDistribution1"] }
        ]
        var rows = []
        families.forEach(function (f) {
            rows.push({ tag: f.name + " coarse", family: f, fine: false, bins: f.bins[0] })
            rows.push({ tag: f.name + " fine", family: f, fine: true, bins: f.bins[1] })
        })
        return rows
    }

    function test_c_resolution(data) {
        var f = data.family
        openRun("pro8")
        var view = showView(f.view, f.viewName)
        select(0.25, 0.5)
        var accuracy = item(item(view, f.controls), "accuracyButton")
        verify(accuracy.enabled)
        if (CppUiLogic[f.flag] !== data.fine)
            mouseClick(accuracy)
            tryCompare(SelecMgr, "_figuresPending", false)
        compare(CppUiLogic[f.flag], data.fine)
        compare(accuracy.checked, data.fine)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        f.whole.concat(f.selection).forEach(function (c) {
            compare(jolModel.getColumnLimit(DataFields[c]), data.bins, c)
        })
        // The selection holds a quarter of the run's samples: its heights are its own.
        var reader = Qt.createQmlObject("import JolTypes 1.0; JolChartItem {}", testCase)
        reader.model = jolModel
        reader.yColumn = DataFields[f.whole[1]]
        var whole = heights(reader)
        reader.yColumn = DataFields[f.selection[1]]
        var part = heights(reader)
        reader.destroy()
        verify(JSON.stringify(whole) !== JSON.stringify(part))
        compare(item(view, f.chart).chart.dirty, false)
        if (!CppUiLogic[f.flag])
            mouseClick(accuracy)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // "Hide zeros" of the acceleration chart empties the bins of -1..+1 g in both sets and
    // leaves the rotation rates alone; clicked again, it restores every height.
    function test_d_accelerationHideZeros() {
        openRun("pro8")
        var view = showView(JolViews.ImuDistView, "imuDistView")
        verify(CppUiLogic.accDistMoreAccuracy)
        select(0.25, 0.5)
        var acc = item(view, "accDistChart")
        var gyro = item(view, "gyroDistChart")
        var accBefore = acc.series.map(heights)
        var gyroBefore = gyro.series.map(heights)
        var nearZero = [30, 31, 32, 33]
        verify(nearZero.some(function (b) { return accBefore[0][b] > 0 }), "X has samples near 0 g")
        var gyroFlag = UiLogic.distGyroHideZeros
        configurationSpy.clear()
        mouseClick(acc.hideZeroButton)
        compare(UiLogic.distAccHideZeros, true)
        compare(acc.hideZeroButton.checked, true)
        compare(configurationSpy.count, 1)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        for (var s = 0; s < 6; ++s) {
            var now = heights(acc.series[s])
            for (var b = 0; b < now.length; ++b) {
                if (nearZero.indexOf(b) >= 0)
                    compare(now[b], 0, "series " + s + " bin " + b)
                else
                    compare(now[b], accBefore[s][b], "series " + s + " bin " + b)
            }
        }
        compare(UiLogic.distGyroHideZeros, gyroFlag)
        compare(gyro.series.map(heights), gyroBefore)
        mouseClick(acc.hideZeroButton)
        compare(UiLogic.distAccHideZeros, false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(acc.series.map(heights), accBefore)
    }

    // A pro8 run has 100 g and 200 g sensor 1: only their buttons show, a hidden sensor keeps
    // its flag, and only their series are drawn.
    function test_e_externalPanels() {
        openRun("pro8")
        var view = showView(JolViews.AccelerometerDistView, "accDistView")
        var controls = item(view, "extAccDistControls")
        var expected = { "100g": [1], "200g": [1] }
        for (var family in expected) {
            verify(item(controls, "extAccPanel" + family).visible, family)
            for (var k = 1; k <= 8; ++k) {
                var present = expected[family].indexOf(k) >= 0
                var whole = item(controls, "extAcc" + family + k)
                var part = item(controls, "extAcc" + family + "Selec" + k)
                compare(whole.visible, present, family + " " + k)
                compare(part.visible, present, family + " selection " + k)
                if (present) {
                    compare(whole.text, "Acc " + k)
                    compare(part.text, "Acc " + k + " - Selection")
                }
                compare(UiLogic["extDistAcc" + family + k + "Checked"], true)
            }
        }
        var chart = item(view, "extAccDistChart")
        var shown = chart.series.filter(function (s) { return s.shown })
        compare(shown.length, 2)
        // The generated series are drawn: hiding them takes their colours off the chart.
        var drawn = chartColours(chart, "ext-shown")
        setFlags(["extDistAcc100g1Checked", "extDistAcc200g1Checked"], false)
        tryVerify(function () { return !shown[0].visible && !shown[1].visible })
        var empty = chartColours(chart, "ext-hidden")
        setFlags(["extDistAcc100g1Checked", "extDistAcc200g1Checked"], true)
        verify(drawn > empty + 10, drawn + " colours against " + empty)
        tryVerify(function () { return shown[0].visible && shown[1].visible })
        shown.forEach(function (s) { compare(s.axis, chart.axis) })
        // A run without 200 g sensors hides that panel; the flags stay.
        ChartsVisibMgr.extAcc200g1 = false
        ChartsVisibMgr.visibilityChanged()
        verify(!item(controls, "extAccPanel200g").visible)
        verify(item(controls, "extAccPanel100g").visible)
        compare(UiLogic.extDistAcc200g1Checked, true)
        compare(chart.series.filter(function (s) { return s.shown }).length, 1)
        ChartsVisibMgr.extAcc200g1 = true
        ChartsVisibMgr.visibilityChanged()
    }

    // "Hide zeros" empties the two bins next to 0 g of every shown external series, whole run
    // and selection, in either resolution.
    function test_f_externalHideZeros_data() {
        return [
            { tag: "fine", fine: true, bins: [99, 100], count: 200 },
            { tag: "coarse", fine: false, bins: [24, 25], count: 50 }
        ]
    }

    function test_f_externalHideZeros(data) {
        openRun("pro8")
        var view = showView(JolViews.AccelerometerDistView, "accDistView")
        var accuracy = item(item(view, "extAccDistControls"), "accuracyButton")
        if (CppUiLogic.extAccDistMoreAccuracy !== data.fine)
            mouseClick(accuracy)
            tryCompare(SelecMgr, "_figuresPending", false)
        setFlags(["extDistSelecAcc100g1Checked", "extDistSelecAcc200g1Checked"], true)
        select(0.25, 0.5)
        var chart = item(view, "extAccDistChart")
        var shown = chart.series.filter(function (s) { return s.shown })
        compare(shown.length, 4)
        var before = shown.map(heights)
        before.forEach(function (h) { compare(h.length, data.count) })
        verify(before.some(function (h) { return h[data.bins[0]] + h[data.bins[1]] > 0 }), "samples near 0 g")
        mouseClick(chart.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        for (var s = 0; s < shown.length; ++s) {
            var now = heights(shown[s])
            for (var b = 0; b < now.length; ++b)
                compare(now[b], data.bins.indexOf(b) >= 0 ? 0 : before[s][b], "series " + s + " bin " + b)
        }
        mouseClick(chart.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(shown.map(heights), before)
        setFlags(["extDistSelecAcc100g1Checked", "extDistSelecAcc200g1Checked"], false)
        if (!CppUiLogic.extAccDistMoreAccuracy)
            mouseClick(accuracy)
            tryCompare(SelecMgr, "_figuresPending", false)
    }

    // The brake axis by brake type, the speed panel by run type, and "Hide zeros" emptying the
    // first brake bin of both sets and restoring it.
    function test_g_brakesAndSpeed_data() {
        return [
            { tag: "pro8", kind: "pro8", xMax: 1, label: "Brakes usage", speed: ["Sensor", "GPS"], bins: 2 },
            // The header's sampling mode (DIGITAL) lays out the bins, whatever the sensor, and the
            // axis says what the bins count; one wheel sensor, whatever the customer build.
            { tag: "pro5-torvanesk", kind: "pro5-torvanesk", xMax: 1, label: "Brakes usage",
              speed: ["F sensor", "GPS"], bins: 2 }
        ]
    }

    function test_g_brakesAndSpeed(data) {
        openRun(data.kind)
        var view = showView(JolViews.BrakesSpeedDistView, "brakesSpeedDistView")
        var brakes = item(view, "brakesDistChart")
        compare(brakes.chart.xMin, 0)
        compare(brakes.chart.xMax, data.xMax)
        compare(brakes.chart.xLabel, data.label)
        var buttons = ["speedSensor1Button", "speedSensor2Button", "speedGpsButton"].map(function (n) {
            return Fixture.byName(view, n)
        }).filter(function (b) { return b !== null && b.visible })
        compare(buttons.map(function (b) { return b.text }), data.speed)
        var speed = item(view, "speedDistChart")
        compare(speed.chart.xMax, 80)
        verify(speed.series[2].maxValue > 0, "GPS speeds counted")

        setFlags(["distSelecFBrakeChecked", "distSelecRBrakeChecked"], true)
        select(0.25, 0.5)
        var before = brakes.series.map(heights)
        compare(before[0].length, data.bins)
        compare(before[2].length, data.bins)
        verify(before[0][0] > 0 && before[2][0] > 0, "the front brake rests in the first bin")
        if (data.kind === "pro8")
            verify(before[0].slice(1).some(function (v) { return v > 0 }), "the front brake is used")
        mouseClick(brakes.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        for (var s = 0; s < 4; ++s) {
            var now = heights(brakes.series[s])
            for (var b = 0; b < now.length; ++b)
                compare(now[b], b === 0 ? 0 : before[s][b], "series " + s + " bin " + b)
        }
        mouseClick(brakes.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(brakes.series.map(heights), before)
        setFlags(["distSelecFBrakeChecked", "distSelecRBrakeChecked"], false)
    }

    // Digital brakes held throughout, never touched and applied 300 ms of every second: the
    // brake chart draws two bars, released from 0 and applied from 0.5, each drawn up to the
    // next, so both lie on its 0 .. 1 axis,
    // reading 0/100, 100/0 and 70/30 over the whole run and over a selection, with the value
    // axis over the highest.
    function test_g2_onOffBrakeBars_data() {
        return [
            { tag: "held", share: 1, expected: [0, 100] },
            { tag: "released", share: 0, expected: [100, 0] },
            { tag: "30 % applied", share: 0.3, expected: [70, 30] }
        ]
    }

    function test_g2_onOffBrakeBars(data) {
        var folder = TestSupport.makeFolder("held brakes")
        var path = TestSupport.writeRunSpec(folder, "held-" + data.tag, "v3-mtb",
                                            { samples: 20000, signal: "ride", brakesApplied: data.share })
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        openKind = ""
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var view = showView(JolViews.BrakesSpeedDistView, "brakesSpeedDistView")
        var brakes = item(view, "brakesDistChart")
        setFlags(["distFBrakeChecked", "distRBrakeChecked", "distSelecFBrakeChecked", "distSelecRBrakeChecked"], true)
        // Whole seconds, 5 s to 15 s.
        select(0.25, 0.75)
        brakes.renderJolChart()
        for (var s = 0; s < 4; ++s) {
            var bars = heights(brakes.series[s])
            compare(bars.length, 2, "series " + s)
            for (var b = 0; b < 2; ++b) {
                verify(Math.abs(bars[b] - data.expected[b]) < 1e-9, "series " + s + " bar " + b + ": " + bars[b])
                var x = Number(jolModel.data(jolModel.index(b, brakes.series[s].xColumn)))
                compare(x, 0.5 * b)
                verify(x >= brakes.chart.xMin && x + 0.5 <= brakes.chart.xMax, "bar " + b + " on the axis")
            }
        }
        compare(brakes.axis.axisMax, Math.max(4, Math.ceil(Math.max(data.expected[0], data.expected[1]))))
        shot(window, "brakes-" + data.tag.replace(/[ %]/g, ""))
        setFlags(["distSelecFBrakeChecked", "distSelecRBrakeChecked"], false)
        select(0, 1)
    }

    // The speed axis follows the shown series' highest bars, a bar of 100 (a sensor that never
    // turned) included, and counts one that is not a number as 0.
    function test_h_speedAxis_data() {
        return [
            { tag: "in range", gps: 37.2, expected: 38 },
            { tag: "a bar of 100", gps: 100, expected: 100 },
            { tag: "above 100", gps: 150.5, expected: 151 },
            { tag: "not a number", gps: NaN, expected: 4 },
            { tag: "infinite", gps: Infinity, expected: 4 }
        ]
    }

    function test_h_speedAxis(data) {
        var view = showView(JolViews.BrakesSpeedDistView, "brakesSpeedDistView")
        var speed = item(view, "speedDistChart")
        speed.series[0].maxValue = 2.5
        speed.series[1].maxValue = 3.5
        speed.series[2].maxValue = data.gps
        compare(speed.axis.axisMaxVal, data.expected)
        compare(speed.axis.axisMax, data.expected)
        // A hidden series does not count.
        UiLogic.sDistGpsChecked = false
        compare(speed.axis.axisMaxVal, 4)
        UiLogic.sDistGpsChecked = true
        speed.renderJolChart()
    }

    // An enlarged window never opened holds no chart, through the view's cycles too, so
    // nothing of the run is read or kept for it; opened, its chart is made with the figures
    // and axes of the page's chart, and stays with its zoom when the window opens again.
    function test_h2_windowChartMadeWhenOpened_data() {
        return test_i_zoomTables_data()
    }

    function test_h2_windowChartMadeWhenOpened(data) {
        openRun("pro8")
        CppUiLogic.brakesType = "DIGITAL"
        var view = showView(data.view, data.name)
        var pageChart = item(view, data.chart)
        var dialog = item(view, data.window)
        compare(dialog.chart, null)
        select(0.2, 0.6)
        compare(dialog.chart, null)

        dialog.open()
        try {
            tryVerify(function () { return dialog.chart !== null && dialog.chart.chart.drawnCurrent() })
            var chart = dialog.chart
            var figures = function (c) {
                return c.series.map(function (s) { return [s.shown, s.dataSize, s.maxValue, s.maxValueInRange] })
            }
            verify(figures(pageChart).some(function (f) { return f[1] > 0 }), "the page chart has rows")
            compare(figures(chart), figures(pageChart))
            compare(chart.axis.axisMax, pageChart.axis.axisMax)
            compare([chart.chart.xMin, chart.chart.xMax], [pageChart.chart.xMin, pageChart.chart.xMax])

            dialog.zoomPanel.yZoomMinus()
            var zoomed = chart.axis.axisMax
            verify(zoomed > pageChart.axis.axisMax)
            dialog.visible = false
            dialog.open()
            compare(dialog.chart, chart)
            compare(chart.axis.axisMax, zoomed)
            dialog.zoomPanel.yZoomReset()
        } finally {
            dialog.visible = false
        }
    }

    // Every enlarged window: opened from its chart, zoomed by its own steps on its own chart,
    // a zoom replacing the bound value until the reset binds it again.
    function test_i_zoomTables_data() {
        return [
            { tag: "acceleration", view: JolViews.ImuDistView, name: "imuDistView", chart: "accDistChart",
              window: "accDistWindow", symmetric: true, xDefault: -16, xStep: 2, yStep: 2, xPlusLimit: -2 },
            { tag: "rotation rate", view: JolViews.ImuDistView, name: "imuDistView", chart: "gyroDistChart",
              window: "gyroDistWindow", symmetric: true, xDefault: -250, xStep: 10, yStep: 0.2, xPlusLimit: -10 },
            { tag: "external", view: JolViews.AccelerometerDistView, name: "accDistView", chart: "extAccDistChart",
              window: "extAccDistWindow", symmetric: true, xDefault: -100, xStep: 2, yStep: 2, xPlusLimit: -2 },
            { tag: "brakes", view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView", chart: "brakesDistChart",
              window: "brakesDistWindow", symmetric: false, xDefault: 1, xStep: 0.1, yStep: 0.2, xPlusLimit: 0.1 },
            { tag: "speed", view: JolViews.BrakesSpeedDistView, name: "brakesSpeedDistView", chart: "speedDistChart",
              window: "speedDistWindow", symmetric: false, xDefault: 80, xStep: 10, yStep: 1, xPlusLimit: 10 }
        ]
    }

    function test_i_zoomTables(data) {
        openRun("pro8")
        CppUiLogic.brakesType = "DIGITAL"
        var view = showView(data.view, data.name)
        var pageChart = item(view, data.chart)
        var dialog = item(view, data.window)
        verify(!dialog.visible)
        // Open in full, then a double click on the chart: both open the window.
        mouseClick(pageChart.openFullButton)
        tryVerify(function () { return dialog.visible })
        dialog.visible = false
        mouseDoubleClickSequence(pageChart.interactor)
        tryVerify(function () { return dialog.visible })
        var chart = dialog.chart
        verify(chart)
        verify(!chart.openFullButton.visible)
        compare(chart.hideZeroButton.visible, data.tag !== "speed")
        var zoom = dialog.zoomPanel
        var xEnd = function () { return data.symmetric ? chart.chart.xMin : chart.chart.xMax }
        var close = function (a, b) { return Math.abs(a - b) < 1e-9 }
        verify(close(xEnd(), data.xDefault))

        zoom.xZoomPlus()
        verify(close(xEnd(), data.xDefault + (data.symmetric ? data.xStep : -data.xStep)))
        if (data.symmetric)
            compare(chart.chart.xMax, -chart.chart.xMin)
        compare(pageChart.chart.xMax, data.symmetric ? -data.xDefault : data.xDefault)
        zoom.xZoomMinus()
        zoom.xZoomMinus()
        verify(close(xEnd(), data.xDefault - (data.symmetric ? data.xStep : -data.xStep)))
        // Zoomed in as far as it goes, the range never closes.
        for (var i = 0; i < 60; ++i)
            zoom.xZoomPlus()
        verify(close(xEnd(), data.xPlusLimit), "x limit " + xEnd())
        verify(chart.chart.xMax > 0)
        zoom.xZoomReset()
        verify(close(xEnd(), data.xDefault))
        // Reset, the range follows its default again.
        if (data.symmetric) {
            chart.chart.zoom(-120)
            verify(close(chart.chart.xMin, data.xDefault * chart.chart.zoomLevel))
            chart.chart.zoomLevel = 1
        } else if (data.tag === "brakes") {
            // Bins of bar, as the header's sampling mode lays them out.
            var header = Jol.run.mainData.header.headerData
            var mode = header.samplingMode
            header.samplingMode = "PRESSURE"
            compare(chart.chart.xMax, 100)
            header.samplingMode = mode
        }

        var top = chart.axis.axisMaxVal
        compare(chart.axis.axisMax, top)
        zoom.yZoomPlus()
        verify(close(chart.axis.axisMax, top - data.yStep))
        zoom.yZoomMinus()
        zoom.yZoomMinus()
        verify(close(chart.axis.axisMax, top + data.yStep))
        // Zoomed, the axis no longer follows the data; reset, it does again.
        verify(chart.series[0].shown)
        chart.series[0].maxValue = top + 10.3
        compare(chart.axis.axisMaxVal, top + 11)
        verify(close(chart.axis.axisMax, top + data.yStep))
        // As many steps as bring the top down to the floor (the percentages reach 100).
        var steps = Math.ceil((top + 11) / data.yStep) + 5
        for (i = 0; i < steps; ++i)
            zoom.yZoomPlus()
        verify(chart.axis.axisMax > 0, "y never reaches 0")
        verify(chart.axis.axisMax <= data.yStep + 1e-9)
        zoom.yZoomReset()
        compare(chart.axis.axisMax, top + 11)
        chart.renderJolChart()
        compare(chart.axis.axisMax, chart.axis.axisMaxVal)
        compare(pageChart.axis.axisMax, pageChart.axis.axisMaxVal)
        shot(dialog, "window-" + data.window)
        dialog.visible = false
    }

    // Every series of every chart as the views must make it: columns, colour, pen, axis, and
    // the flag (and, for an external sensor, the sensor) that shows it.
    function test_j_seriesTables_data() {
        var rows = []
        var add = function (chart, x, y, colour, flag, sensor) {
            rows.push({ tag: chart + " " + y, chart: chart, x: x, y: y, colour: colour, flag: flag, sensor: sensor })
        }
        ;["Acc", "Gyro"].forEach(function (family) {
            for (var selection = 0; selection < 2; ++selection) {
                var suffix = selection ? "_Selection" : ""
                ;["X", "Y", "Z"].forEach(function (a) {
                    add(family === "Acc" ? "acceleration" : "rotation", family + "Distribution_xAxis" + suffix,
                        family + "Distribution" + a + suffix, "internal" + family + a,
                        "dist" + (selection ? "Selec" : "") + family + a + "Checked")
                })
            }
        })
        ;["100g", "200g"].forEach(function (g) {
            for (var selection = 0; selection < 2; ++selection) {
                var prefix = selection ? "Selection" : ""
                for (var k = 1; k <= 8; ++k)
                    add("external", prefix + "ExternalAcc" + g + "DistributionAxisX",
                        prefix + "ExternalAcc" + g + "Distribution" + k, "externalAcc" + k + "_" + g,
                        "extDist" + (selection ? "Selec" : "") + "Acc" + g + k + "Checked", "extAcc" + g + k)
            }
        })
        add("brakes", "BrakesDistribution_xAxis", "BrakesDistribution1", "brake1", "distFBrakeChecked")
        add("brakes", "BrakesDistribution_xAxis", "BrakesDistribution2", "brake2", "distRBrakeChecked")
        add("brakes", "BrakesDistribution_xAxis_Selection", "BrakesDistribution1_Selection", "selecFBrake", "distSelecFBrakeChecked")
        add("brakes", "BrakesDistribution_xAxis_Selection", "BrakesDistribution2_Selection", "selecRBrake", "distSelecRBrakeChecked")
        add("speed", "SpeedDistribution_Sensor_xAxis", "SpeedDistribution1_Sensor", "speedSensor1", "sDistSensor1Checked")
        add("speed", "SpeedDistribution_Sensor_xAxis", "SpeedDistribution2_Sensor", "speedSensor2", "sDistSensor2Checked")
        add("speed", "SpeedDistribution_Gps_xAxis", "SpeedDistribution_Gps", "gpsSpeed", "sDistGpsChecked")
        return rows
    }

    function test_j_seriesTables(data) {
        var chart = pageChart(data.chart)
        var matching = chart.series.filter(function (s) { return s.yColumn === DataFields[data.y] })
        compare(matching.length, 1, data.y)
        var s = matching[0]
        compare(s.xColumn, DataFields[data.x])
        verify(Qt.colorEqual(s.chartColor, Palette[data.colour]), data.colour)
        compare(s.penWidth, 2)
        compare(s.axis, chart.axis)
        compare(s.model, jolModel)
        compare(s.parent, chart.chart)
        var kept = UiLogic[data.flag]
        var sensorKept = data.sensor ? ChartsVisibMgr[data.sensor] : true
        if (data.sensor) {
            ChartsVisibMgr[data.sensor] = true
            ChartsVisibMgr.visibilityChanged()
        }
        UiLogic[data.flag] = false
        verify(!s.shown)
        tryVerify(function () { return !s.visible })
        UiLogic[data.flag] = true
        verify(s.shown)
        tryVerify(function () { return s.visible })
        if (data.sensor) {
            // An absent sensor hides its series; its flag stays.
            ChartsVisibMgr[data.sensor] = false
            ChartsVisibMgr.visibilityChanged()
            verify(!s.shown)
            compare(UiLogic[data.flag], true)
            ChartsVisibMgr[data.sensor] = sensorKept
            ChartsVisibMgr.visibilityChanged()
        }
        UiLogic[data.flag] = kept
    }

    // Each chart's own settings, its grid and chart-type buttons, and the single repaint 100 ms
    // after a burst of chart-type changes.
    function test_k_chartSettings_data() {
        return [
            { tag: "acceleration", chart: "acceleration", label: "Accelerometer usage", xDecimals: 1, axisDecimals: 1,
              range: [-16, 16], grid: "accDistMoreGrids", type: "accDistChartType" },
            { tag: "rotation rate", chart: "rotation", label: "Gyroscope usage", xDecimals: 1, axisDecimals: 1,
              range: [-250, 250], grid: "gyroDistMoreGrids", type: "gyroDistChartType" },
            { tag: "external", chart: "external", label: "Accelerometer usage", xDecimals: 1, axisDecimals: 1,
              range: [-100, 100], grid: "extAccDistMoreGrids", type: "extAccDistChartType" },
            { tag: "brakes", chart: "brakes", label: "Brakes usage", xDecimals: 1, axisDecimals: 1,
              range: [0, 1], grid: "brakeDistMoreGrids", type: "brakeDistChartType" },
            { tag: "speed", chart: "speed", label: "Speed (Km/h)", xDecimals: 0, axisDecimals: 0,
              range: [0, 80], grid: "speedDistMoreGrids", type: "speedDistChartType" }
        ]
    }

    function test_k_chartSettings(data) {
        CppUiLogic.brakesType = "DIGITAL"
        var chart = pageChart(data.chart)
        var view = Fixture.byName(page, charts[data.chart].name)
        var controls = item(view, charts[data.chart].controls)
        compare(chart.chart.xLabel, data.label)
        compare(chart.chart.decimalNumbers, data.xDecimals)
        compare([chart.chart.xMin, chart.chart.xMax], data.range)
        compare(chart.chart.rangeBehavior, JolChart.FullRange)
        compare(chart.axis.label, "Percentage (%)")
        compare(chart.axis.axisPosition, JolAxis.AxisLeft)
        compare(chart.axis.decimalNumbers, data.axisDecimals)
        compare(chart.axis.axisMin, 0)
        // "Grid": 9 ticks instead of 5.
        compare(UiLogic[data.grid], false)
        compare(chart.chart.ticksCount, 5)
        var grid = item(controls, "gridButton")
        mouseClick(grid)
        compare(UiLogic[data.grid], true)
        compare(chart.chart.ticksCount, 9)
        verify(grid.checked)
        mouseClick(grid)
        compare(UiLogic[data.grid], false)
        compare(chart.chart.ticksCount, 5)
        // "Area" first, then "Lines"; a burst of changes repaints once.
        var radios = ["area_chart", "lines_chart"].map(function (icon) {
            var r = Fixture.find(controls, function (o) { return o.btnIcon === icon && o.text !== undefined })
            verify(r, icon)
            return r
        })
        compare(radios.map(function (r) { return r.text }), ["Area", "Lines"])
        verify(radios[0].mapToItem(null, 0, 0).y < radios[1].mapToItem(null, 0, 0).y)
        compare(UiLogic[data.type], JolChartItem.AreaSeries)
        verify(radios[0].btnChecked && !radios[1].btnChecked)
        timerSpy.target = chart.updateCharts
        timerSpy.clear()
        mouseClick(radios[1])
        compare(UiLogic[data.type], JolChartItem.LineSeries)
        verify(radios[1].btnChecked && !radios[0].btnChecked)
        UiLogic[data.type] = JolChartItem.AreaSeries
        UiLogic[data.type] = JolChartItem.LineSeries
        chart.series.forEach(function (s) { compare(s.chartType, JolChartItem.LineSeries) })
        timerSpy.wait()
        compare(timerSpy.count, 1)
        compare(chart.chart.dirty, false)
        UiLogic[data.type] = JolChartItem.AreaSeries
        timerSpy.wait()
    }

    // A hide-zero sequence names its configuration and changes only its own family's
    // histograms: each passes its flag in its own argument, the others keep theirs.
    function test_l_hideZeroFamilies_data() {
        return [
            { tag: "acceleration", chart: "acceleration", name: "hide_zero_accelerometer", own: "acc" },
            { tag: "rotation rate", chart: "rotation", name: "hide_zero_gyro", own: "gyro" },
            { tag: "external", chart: "external", name: "hide_zero_accelerometer", own: "ext" },
            { tag: "brakes", chart: "brakes", name: "hide_zero_brakes", own: "brakes" }
        ]
    }

    function test_l_hideZeroFamilies(data) {
        openRun("pro8")
        select(0.25, 0.5)
        var columns = {
            acc: ["AccDistributionX", "AccDistributionY", "AccDistributionZ", "AccDistributionX_Selection",
                  "AccDistributionY_Selection", "AccDistributionZ_Selection"],
            gyro: ["GyroDistributionX", "GyroDistributionY", "GyroDistributionZ", "GyroDistributionX_Selection",
                   "GyroDistributionY_Selection", "GyroDistributionZ_Selection"],
            ext: ["ExternalAcc100gDistribution1", "SelectionExternalAcc100gDistribution1",
                  "ExternalAcc200gDistribution1", "SelectionExternalAcc200gDistribution1"],
            brakes: ["BrakesDistribution1", "BrakesDistribution2", "BrakesDistribution1_Selection",
                     "BrakesDistribution2_Selection"]
        }
        var reader = Qt.createQmlObject("import JolTypes 1.0; JolChartItem {}", testCase)
        reader.model = jolModel
        var read = function () {
            var all = {}
            for (var family in columns) {
                all[family] = columns[family].map(function (c) {
                    reader.yColumn = DataFields[c]
                    return heights(reader)
                })
            }
            return all
        }
        var before = read()
        var chart = pageChart(data.chart)
        configureSpy.target = charts[data.chart].viewModel
        configureSpy.clear()
        mouseClick(chart.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        verify(configureSpy.count >= 1)
        compare(configureSpy.signalArguments[0][0], data.name)
        var hidden = read()
        for (var family in columns) {
            if (family === data.own)
                verify(JSON.stringify(hidden[family]) !== JSON.stringify(before[family]), family + " hides its zeros")
            else
                compare(hidden[family], before[family], family)
        }
        mouseClick(chart.hideZeroButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(read(), before)
        reader.destroy()
    }

    // The configuration names a chart answers: the IMU charts every one, the external chart
    // its hide-zero sequence only, the brake chart its own, the speed chart none.
    function test_m_configureNames_data() {
        return [
            { tag: "acceleration, any", chart: "acceleration", name: "anything", dirty: true },
            { tag: "rotation rate, the acceleration's", chart: "rotation", name: "hide_zero_accelerometer", dirty: true },
            { tag: "external, its own", chart: "external", name: "hide_zero_accelerometer", dirty: true },
            { tag: "external, another", chart: "external", name: "hide_zero_gyro", dirty: false },
            { tag: "brakes, its own", chart: "brakes", name: "hide_zero_brakes", dirty: true },
            { tag: "brakes, another", chart: "brakes", name: "hide_zero_accelerometer", dirty: false },
            { tag: "speed, the brakes'", chart: "speed", name: "hide_zero_brakes", dirty: false }
        ]
    }

    function test_m_configureNames(data) {
        var chart = pageChart(data.chart)
        chart.chart.dirty = false
        charts[data.chart].viewModel.configureCharts(data.name)
        compare(chart.chart.dirty, data.dirty)
        chart.updateJolChart()
    }

    // A double click anywhere on a chart, its axes included, opens its window.
    function test_n_doubleClickAnywhere_data() {
        return ["acceleration", "rotation", "external", "brakes", "speed"].map(function (c) {
            return { tag: c, chart: c }
        })
    }

    function test_n_doubleClickAnywhere(data) {
        var chart = pageChart(data.chart)
        var view = Fixture.byName(page, charts[data.chart].name)
        var windows = { acceleration: "accDistWindow", rotation: "gyroDistWindow", external: "extAccDistWindow",
                        brakes: "brakesDistWindow", speed: "speedDistWindow" }
        var dialog = item(view, windows[data.chart])
        chart.updateJolChart()
        verify(chart.chart.plotArea.x > 10)
        verify(!dialog.visible)
        // On the left axis, outside the plot.
        mouseDoubleClickSequence(chart, chart.chart.x + chart.chart.plotArea.x / 2, chart.height / 2)
        tryVerify(function () { return dialog.visible })
        dialog.visible = false
    }
}
