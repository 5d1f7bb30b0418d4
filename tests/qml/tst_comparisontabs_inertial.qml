import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The comparison view's "IMU distrib", "Accelerometer distrib" and "Brakes | speed distrib"
// tabs in the real main window on generated runs: run 2's series before and after a comparison
// run, the hide-zero calls each chart makes on both models, the percentage axis floor, the
// speed axis over the highest bar, the zoom refusals of the enlarged windows and the "Accuracy"
// button.
TestCase {
    id: testCase
    name: "ComparisonTabsInertial"
    when: windowShown

    property var window: null
    property var page: null
    property var view: null
    property string folder: ""
    readonly property QtObject model1: Jol.run.mainData.model
    readonly property QtObject model2: Jol.run.comparData.model
    // The tab pages of the comparison view, by their index in its tab bar.
    readonly property int imuTab: 5
    readonly property int extAccTab: 6
    readonly property int speedTab: 7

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

    SpyModel { id: spy1 }
    SpyModel { id: spy2 }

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
        view = Fixture.byName(page, "comparisonView")
        verify(view)
        folder = TestSupport.makeFolder("inertial comparison runs")
        var path = TestSupport.writeRun(folder, "Inertial main", "pro8", 20000, "ride")
        verify(path !== "")
        finishedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        page.showView(JolViews.ComparisonView)
        JolSM.switchView(JolViews.ComparisonView)
        tryVerify(function () { return view.visible && !page.viewStack.busy && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function tab(index) {
        view.content.tabBar.currentIndex = index
        var loader = Fixture.byName(view, "compTabPage" + (index + 1))
        verify(loader)
        tryVerify(function () { return loader.item !== null && loader.item.visible })
        verify(TestSupport.rendered(window.contentItem))
        return loader.item
    }

    // The tabs' charts: their tab, the colour roles of run 1's series in order (run 2's are
    // their comp_ twins) and the hide-zero flag, cycle and argument position of each.
    function charts() {
        var acc = ["internalAccX", "internalAccY", "internalAccZ"]
        var gyro = ["internalGyroX", "internalGyroY", "internalGyroZ"]
        var ext = ["externalAcc1_100g", "externalAcc2_100g", "externalAcc3_100g"]
        return [
            { tag: "acceleration", tab: imuTab, chart: "accChart", roles: acc, flag: "distAccHideZeros",
              cycle: "hide_zero_accelerometer", position: 4, always: false },
            { tag: "rotation rate", tab: imuTab, chart: "gyroChart", roles: gyro, flag: "distGyroHideZeros",
              cycle: "hide_zero_gyro", position: 5, always: false },
            { tag: "external", tab: extAccTab, chart: "extAccChart", roles: ext.concat(ext), flag: "compExtAccDistHideZeros",
              cycle: "hide_zero_accelerometer", position: 7, always: true },
            { tag: "brakes", tab: speedTab, chart: "brakesChart", roles: ["brake1", "brake2"], flag: "distBrakeHideZeros",
              cycle: "hide_zero_brakes", position: 3, always: false },
            { tag: "speed", tab: speedTab, chart: "speedChart", roles: ["speedSensor1", "gpsSpeed"], flag: "",
              cycle: "", position: 0, always: false }
        ]
    }

    function chartOf(data) {
        return tab(data.tab)[data.chart]
    }

    function loadComparison() {
        if (Jol.run.comparData.isOpen)
            return
        var path = TestSupport.writeRun(folder, "Inertial second", "pro8", 15000, "ride")
        verify(path !== "")
        TestSupport.answerQuestions(true)
        compFinishedSpy.clear()
        TestSupport.expectOpenPath(path)
        mouseClick(view.content.loadButton)
        compFinishedSpy.wait(120000)
        tryVerify(function () { return Jol.run.comparData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Before a comparison run: run 2's series read the comparison model, which has no rows, in
    // the comp_ twin of run 1's colour; run 1's read the main run's model.
    function test_a_secondRunEmpty_data() { return charts() }
    function test_a_secondRunEmpty(data) {
        verify(!Jol.run.comparData.isOpen)
        var chart = chartOf(data)
        var n = data.roles.length
        compare(chart.series.length, 2 * n)
        for (var i = 0; i < n; ++i) {
            var first = chart.series[i]
            var second = chart.series[n + i]
            compare(first.model, model1)
            compare(second.model, model2)
            compare(second.dataSize, 0)
            compare(first.chartColor, Palette[data.roles[i]])
            compare(second.chartColor, Palette["comp_" + data.roles[i]])
            compare(first.axis, chart.axis)
            compare(second.axis, chart.axis)
        }
        verify(chart.series.slice(0, n).some(function (s) { return s.dataSize > 0 }), "run 1 is drawn")
        // The legend heads each run's buttons with its strip.
        var legend = tab(data.tab).legend
        ;["run1Header", "run2Header"].forEach(function (name) {
            verify(Fixture.find(legend, function (o) { return o.objectName === name && o.visible }), name)
        })
    }

    // "Accuracy" recomputes both runs: with one run open it cannot be chosen.
    function test_b_accuracyNeedsBothRuns() {
        verify(!Jol.run.comparData.isOpen)
        var accuracy = Fixture.byName(tab(extAccTab).legend, "accuracyButton")
        verify(accuracy)
        verify(accuracy.visible)
        compare(accuracy.enabled, false)
    }

    // The calls "Hide zeros" makes, on and off, recorded by models standing in for the runs':
    // the flag at its argument position, 2 elsewhere, then the selection's distributions, all
    // in the chart's own cycle; the comparison model only while a comparison run is open,
    // except in the external-accelerometer tab.
    function hideZeroCalls(data, comparisonOpen) {
        if (data.flag === "")
            return
        var chart = chartOf(data)
        compare(Jol.run.comparData.isOpen, comparisonOpen)
        chart.runModel = spy1
        chart.secondModel = spy2
        try {
            [true, false].forEach(function (on) {
                spy1.forget()
                spy2.forget()
                var args = [2, 2, 2, 2, 2, 2, 2]
                args[data.position - 1] = on ? 1 : 0
                var expected = [{ call: "updatePositionDistribution", args: args, cycle: data.cycle },
                                { call: "updatePositionDistributionRange", args: [], cycle: data.cycle }]
                mouseClick(chart.hideZeroButton)
                compare(UiLogic[data.flag], on)
                compare(chart.hideZeroButton.checked, on)
                compare(spy1.calls, expected)
                compare(spy2.calls, comparisonOpen || data.always ? expected : [])
                tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            })
        } finally {
            chart.runModel = model1
            chart.secondModel = model2
        }
    }

    function test_c_hideZerosOneRun_data() { return charts() }
    function test_c_hideZerosOneRun(data) {
        hideZeroCalls(data, false)
    }

    // A comparison run loaded through the page: its series fill, and "Accuracy" recomputes
    // both runs' external histograms.
    function test_d_comparisonLoaded() {
        loadComparison()
        charts().forEach(function (data) {
            var chart = chartOf(data)
            var n = data.roles.length
            verify(chart.series.slice(n).some(function (s) { return s.dataSize > 0 }), data.tag + ": run 2 is drawn")
        })
        var accuracy = Fixture.byName(tab(extAccTab).legend, "accuracyButton")
        verify(accuracy.enabled)
        var column = DataFields.ExternalAcc100gDistribution1
        var before = CppUiLogic.extAccDistMoreAccuracy
        var bins = [model1.getColumnLimit(column), model2.getColumnLimit(column)]
        compare(bins[0], bins[1])
        mouseClick(accuracy)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(CppUiLogic.extAccDistMoreAccuracy, !before)
        verify(model1.getColumnLimit(column) !== bins[0], "run 1 recomputed")
        compare(model2.getColumnLimit(column), model1.getColumnLimit(column))
        mouseClick(accuracy)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(model2.getColumnLimit(column), bins[1])
    }

    function test_e_hideZerosTwoRuns_data() { return charts() }
    function test_e_hideZerosTwoRuns(data) {
        loadComparison()
        hideZeroCalls(data, true)
    }

    // The percentage axis spans 0 to the shown series' largest maximum rounded up, never less
    // than 4; a maximum that is not finite counts as 0, a hidden series not at all.
    function test_f_axisFloor_data() {
        var rows = []
        var cases = [
            { name: "below 4", run1: 2.5, run2: 3.9, expected: 4 },
            { name: "run 2 above", run1: 3, run2: 9.2, expected: 10 },
            { name: "not a number", run1: NaN, run2: 1, expected: 4 },
            { name: "infinite", run1: Infinity, run2: -Infinity, expected: 4 },
            { name: "run 1 above", run1: 12.01, run2: NaN, expected: 13 }
        ]
        charts().forEach(function (c) {
            cases.forEach(function (k) {
                var row = Object.assign({}, c, k)
                row.tag = c.tag + ", " + k.name
                rows.push(row)
            })
        })
        return rows
    }
    function test_f_axisFloor(data) {
        loadComparison()
        var chart = chartOf(data)
        var n = data.roles.length
        // Every axis follows the highest bars, whatever the selection.
        var figure = "maxValue"
        var flags = chart.series.map(function (s) { return s.row.flag })
        var kept = flags.map(function (f) { return UiLogic[f] })
        try {
            flags.forEach(function (f) { UiLogic[f] = true })
            chart.series.forEach(function (s, i) { s[figure] = i < n ? data.run1 : data.run2 })
            compare(chart.axis.axisMin, 0)
            compare(chart.axis.axisMaxVal, data.expected)
            compare(chart.axis.axisMax, data.expected)
            // Run 2 hidden: its maxima leave the axis.
            flags.slice(n).forEach(function (f) { UiLogic[f] = false })
            compare(chart.axis.axisMaxVal, Math.max(4, isFinite(data.run1) ? Math.ceil(data.run1) : 0))
        } finally {
            flags.forEach(function (f, i) { UiLogic[f] = kept[i] })
            chart.renderJolChart()
        }
    }

    // The speed axis reaches the highest bar of either run, 100 % and above included.
    function test_g_speedCap_data() {
        return [
            { tag: "run 1 at 100", run1: 100, run2: 20.5, expected: 100 },
            { tag: "run 2 above 100", run1: 30, run2: 250, expected: 250 },
            { tag: "both above 100", run1: 100.5, run2: 101, expected: 101 },
            { tag: "just below", run1: 99.5, run2: 2, expected: 100 }
        ]
    }
    function test_g_speedCap(data) {
        loadComparison()
        var chart = tab(speedTab).speedChart
        var flags = chart.series.map(function (s) { return s.row.flag })
        var kept = flags.map(function (f) { return UiLogic[f] })
        try {
            flags.forEach(function (f) { UiLogic[f] = true })
            chart.series.forEach(function (s, i) { s.maxValue = i < 2 ? data.run1 : data.run2 })
            compare(chart.axis.axisMaxVal, data.expected)
        } finally {
            flags.forEach(function (f, i) { UiLogic[f] = kept[i] })
            chart.renderJolChart()
        }
    }

    // The enlarged windows: the inertial ones zoom by their steps and refuse a step that would
    // bring the range's end to 0; the brake and speed windows have no zoom.
    function test_h_zoomRefusal_data() {
        return [
            { tag: "acceleration", tab: imuTab, window: "accWindow", xDefault: -16, xStep: 2, yStep: 2, yStart: 4 },
            { tag: "rotation rate", tab: imuTab, window: "gyroWindow", xDefault: -250, xStep: 10, yStep: 0.2, yStart: 0.4 },
            { tag: "external", tab: extAccTab, window: "extAccWindow", xDefault: -16, xStep: 2, yStep: 2, yStart: 4 }
        ]
    }
    function test_h_zoomRefusal(data) {
        var dialog = tab(data.tab)[data.window]
        dialog.open()
        tryVerify(function () { return dialog.visible })
        try {
            var chart = dialog.chart
            var zoom = dialog.zoomPanel
            verify(zoom.visible)
            verify(chart.hideZeroButton.visible)
            var close = function (a, b) { return Math.abs(a - b) < 1e-9 }
            verify(close(chart.chart.xMin, data.xDefault))
            var steps = Math.round(-data.xDefault / data.xStep) - 1
            for (var i = 0; i < steps; ++i)
                zoom.xZoomPlus()
            verify(close(chart.chart.xMin, -data.xStep), "x " + chart.chart.xMin)
            chart.chart.dirty = false
            zoom.xZoomPlus()
            verify(close(chart.chart.xMin, -data.xStep), "refused x " + chart.chart.xMin)
            verify(close(chart.chart.xMax, data.xStep))
            compare(chart.chart.dirty, false)
            zoom.xZoomReset()
            verify(close(chart.chart.xMin, data.xDefault))

            chart.axis.axisMax = data.yStart
            zoom.yZoomPlus()
            verify(close(chart.axis.axisMax, data.yStart - data.yStep), "y " + chart.axis.axisMax)
            chart.chart.dirty = false
            zoom.yZoomPlus()
            verify(close(chart.axis.axisMax, data.yStart - data.yStep), "refused y " + chart.axis.axisMax)
            compare(chart.chart.dirty, false)
            zoom.yZoomMinus()
            verify(close(chart.axis.axisMax, data.yStart))
            zoom.yZoomReset()
            compare(chart.axis.axisMax, chart.axis.axisMaxVal)
        } finally {
            dialog.visible = false
        }
    }

    function test_i_brakesAndSpeedWindows_data() {
        return [{ tag: "brakes", window: "brakesWindow", hideZeros: true },
                { tag: "speed", window: "speedWindow", hideZeros: false }]
    }
    function test_i_brakesAndSpeedWindows(data) {
        var dialog = tab(speedTab)[data.window]
        dialog.open()
        tryVerify(function () { return dialog.visible })
        verify(!dialog.zoomPanel.visible)
        compare(dialog.chart.hideZeroButton.visible, data.hideZeros)
        dialog.visible = false
    }

    // The tabs with both runs at the two window sizes, kept as artifacts to look at: every
    // run-2 series shown beside run 1's.
    function test_j_pictures_data() {
        var rows = []
        var sizes = [[1600, 900], [1920, 1080]]
        var tabs = [{ name: "imu", index: imuTab }, { name: "extacc", index: extAccTab },
                    { name: "brakes-speed", index: speedTab }]
        sizes.forEach(function (size) {
            tabs.forEach(function (t) {
                rows.push({ tag: t.name + " " + size[0] + "x" + size[1], index: t.index, width: size[0],
                            height: size[1] })
            })
        })
        return rows
    }
    function test_j_pictures(data) {
        loadComparison()
        var flags = ["r2DistAccXChecked", "r2DistAccYChecked", "r2DistAccZChecked", "r2DistGyroXChecked",
                     "r2DistGyroYChecked", "r2DistGyroZChecked", "compR2ExtDistAcc1Checked", "r2Brake1DistChecked",
                     "r2Brake2DistChecked", "r2SDistSensorSpeedChecked", "r2SDistGpsSpeedChecked"]
        flags.forEach(function (f) { UiLogic[f] = true })
        window.width = data.width
        window.height = data.height
        UiSettings.screenWidth = data.width
        UiSettings.screenHeight = data.height
        var shown = tab(data.index)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        verify(TestSupport.rendered(window.contentItem))
        var path = TestSupport.artifactDir + "/comparison-" + data.tag.replace(" ", "-") + ".png"
        verify(TestSupport.grabWindow(window, path), path)
        verify(shown.visible)
    }

    // What makes each chart figure its series anew: the cycles it answers by name, the
    // selection, and for the brakes and speed charts the comparison model's new numbers; the
    // external chart answers nothing while the main run has none of its accelerometers.
    function test_k_updateProtocol_data() {
        var rows = []
        var table = [
            { chart: "acceleration", yes: ["hide_zero_accelerometer", "apply"], no: ["suspension", "hide_zero_gyro", "layout"] },
            { chart: "rotation rate", yes: ["hide_zero_gyro", "apply"], no: ["hide_zero_accelerometer", "travel", "layout"] },
            { chart: "external", yes: ["suspension", "travel", "leverage", "hide_zero_accelerometer", "apply"],
              no: ["hide_zero_brakes", "layout"] },
            { chart: "brakes", yes: ["hide_zero_brakes", "apply", "layout"], no: ["suspension", "hide_zero_accelerometer"] },
            { chart: "speed", yes: ["apply", "layout"], no: ["suspension", "hide_zero_brakes"] }
        ]
        var charts = testCase.charts()
        table.forEach(function (t) {
            var c = charts.filter(function (k) { return k.tag === t.chart })[0]
            t.yes.forEach(function (e) { rows.push({ tag: t.chart + " " + e, c: c, event: e, recomputes: true, sensors: true }) })
            t.no.forEach(function (e) { rows.push({ tag: t.chart + " " + e, c: c, event: e, recomputes: false, sensors: true }) })
        })
        rows.push({ tag: "external without its accelerometers, apply", c: charts[2], event: "apply", recomputes: false,
                    sensors: false })
        return rows
    }
    function test_k_updateProtocol(data) {
        loadComparison()
        var chart = chartOf(data.c)
        var figure = "maxValue"
        var series = chart.series[0]
        var kept = [ChartsVisibMgr.extAcc100g1, ChartsVisibMgr.extAcc100g2, ChartsVisibMgr.extAcc100g3,
                    ChartsVisibMgr.extAcc100g4]
        try {
            if (!data.sensors) {
                for (var k = 1; k <= 4; ++k)
                    ChartsVisibMgr["extAcc100g" + k] = false
                ChartsVisibMgr.visibilityChanged()
                compare(chart.enabled, false)
            }
            series[figure] = 777
            if (data.event === "apply")
                JolSM.compView.applySelection("")
            else if (data.event === "layout")
                model2.layoutChanged()
            else
                JolSM.compView.configureCharts(data.event)
            if (data.recomputes)
                verify(series[figure] !== 777, String(series[figure]))
            else
                compare(series[figure], 777)
        } finally {
            kept.forEach(function (v, i) { ChartsVisibMgr["extAcc100g" + (i + 1)] = v })
            ChartsVisibMgr.visibilityChanged()
            chart.renderJolChart()
        }
    }
}
