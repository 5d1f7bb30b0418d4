import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture
import "StrokeViewsFixture.js" as Views

// The incremental charts view of the real main window on a generated run: the time axis and
// its synchronised window, the axes by the shown series, the legends, the series against
// time, and the dialogs' zoom steps.
TestCase {
    id: testCase
    name: "IncrementalChartsView"
    when: windowShown

    property var ctx: null
    property var view: null

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        var page = Fixture.byName(window.contentItem, "inspectionPage")
        ctx = { window: window, page: page, sideBar: Fixture.byName(page, "sideBar") }
        view = Fixture.byName(page, "incrementalChartsView")
        verify(view)
        waitForRendering(window.contentItem)
        Views.openRun(testCase, ctx, finishedSpy, TestSupport, "v3-mtb", 20000)
        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        ctx.window.destroy()
    }

    function init() {
        UiLogic.incForkChecked = true
        UiLogic.incShockChecked = true
        UiLogic.incSuspSyncSelec = false
        UiLogic.incImuSyncSelec = false
        var acc = ["X", "Y", "Z"]
        for (var i = 0; i < 3; ++i) {
            UiLogic["incAcc" + acc[i] + "Checked"] = true
            UiLogic["incGyro" + acc[i] + "Checked"] = false
        }
    }

    function pageChart(name) {
        return Fixture.byName(view.contentLoader.item, name)
    }

    function shot(window, name) {
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/" + name + ".png"))
    }

    // A dialog never opened holds no chart, so nothing of the run is read or kept for it,
    // through the view's cycles too; opened, its chart is made with the page chart's figures
    // and drawn, and it stays, zoom and all, when the dialog is closed and opened again.
    function test_0_dialogChartMadeWhenOpened_data() {
        return [
            { tag: "suspension", dialog: "suspensionDialog", chart: "totalSuspensionChart", axis: "yAxis" },
            { tag: "imu", dialog: "imuDialog", chart: "totalImuChart", axis: "accAxis" }
        ]
    }

    function test_0_dialogChartMadeWhenOpened(data) {
        var dialog = view[data.dialog]
        compare(dialog.chart, null)
        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.5
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        compare(dialog.chart, null)

        dialog.open()
        tryVerify(function () { return dialog.chart !== null && dialog.chart.visible && dialog.chart.drawnCurrent() })
        var chart = dialog.chart
        var page = pageChart(data.chart)
        var figures = function (c) {
            return c.series.map(function (s) { return [s.dataSize, s.maxValue] })
        }
        verify(figures(page).some(function (f) { return f[0] > 0 && f[1] > 0 }), "the page chart has figures")
        compare(figures(chart), figures(page))
        compare(chart[data.axis].axisMax, page[data.axis].axisMax)

        var zoom = Fixture.byName(dialog.contentItem, "zoomPanel")
        zoom.yZoomMinus()
        var zoomed = chart[data.axis].axisMax
        verify(zoomed > page[data.axis].axisMax)
        dialog.close()
        dialog.open()
        tryVerify(function () { return dialog.chart.visible && dialog.chart.drawnCurrent() })
        compare(dialog.chart, chart)
        compare(chart[data.axis].axisMax, zoomed)
        zoom.yZoomReset()
        dialog.close()
    }

    function test_1_timeAxisAndSync_data() {
        return [
            { tag: "suspension", chart: "totalSuspensionChart", flag: "incSuspSyncSelec" },
            { tag: "imu", chart: "totalImuChart", flag: "incImuSyncSelec" }
        ]
    }

    function test_1_timeAxisAndSync(data) {
        var chart = pageChart(data.chart)
        var model = ctx.page.jolModel
        var from = model.timeFrom
        var to = model.timeTo
        compare(from, 0)
        verify(to > 10)
        compare([chart.chart.xMin, chart.chart.xMax], [from, to])
        compare(chart.chart.rangeBehavior, JolChart.FullRange)
        compare(chart.chart.xLabel, "Time (s)")

        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.5
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        compare([chart.chart.xMin, chart.chart.xMax], [from, to])
        mouseClick(Fixture.byName(chart, "syncButton"))
        compare(UiLogic[data.flag], true)
        compare(chart.chart.xMin, 0.25 * to)
        compare(chart.chart.xMax, 0.5 * to)
        compare(chart.chart.rangeBehavior, JolChart.ZoomToRange)
        compare(chart.chart.syncSelection, true)
        // A run from 0 to 400 s shows 100 to 200 s; one from 10 to 410 s, 110 to 210 s.
        var times = [[0, 400, 100, 200], [10, 410, 110, 210]]
        for (var i = 0; i < times.length; ++i) {
            model.timeFrom = times[i][0]
            model.timeTo = times[i][1]
            compare([chart.chart.xMin, chart.chart.xMax], [times[i][2], times[i][3]], String(times[i]))
        }
        model.timeFrom = from
        model.timeTo = to
        shot(ctx.window, "incremental-sync-" + data.tag)
        mouseClick(Fixture.byName(chart, "syncButton"))
        compare(UiLogic[data.flag], false)
        compare([chart.chart.xMin, chart.chart.xMax], [from, to])
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
    }

    // A sum of the changes between n samples has n - 1 values, drawn against the first
    // n - 1 time stamps.
    function test_2_sumsAgainstTime_data() {
        return [
            { tag: "fork", chart: "totalSuspensionChart", series: "series1", time: DataFields.SuspensionTime },
            { tag: "shock", chart: "totalSuspensionChart", series: "series2", time: DataFields.SuspensionTime },
            { tag: "acc x", chart: "totalImuChart", series: "accX", time: DataFields.InternalAccTime },
            { tag: "gyro z", chart: "totalImuChart", series: "gyroZ", time: DataFields.InternalAccTime }
        ]
    }

    function test_2_sumsAgainstTime(data) {
        var series = Fixture.byName(pageChart(data.chart), data.series)
        var n = ctx.page.jolModel.getColumnLimit(data.time)
        verify(n > 2)
        compare(series.dataSize, n - 1)
        compare(series.xColumn, data.time)
        // Rising sums: the last one is the largest.
        series.updateAgregate()
        compare(series.maxValue, series.getValueAt(n - 2))
    }

    function test_3_axesByShownSeries() {
        var susp = pageChart("totalSuspensionChart")
        var fork = Fixture.byName(susp, "series1")
        var shock = Fixture.byName(susp, "series2")
        susp.applyJolSelection()
        compare(susp.yAxis.axisMax, Math.ceil(Math.max(2, fork.maxValue, shock.maxValue)))
        UiLogic.incForkChecked = false
        UiLogic.incShockChecked = false
        compare(susp.yAxis.axisMax, 2)

        var imu = pageChart("totalImuChart")
        imu.applyJolSelection()
        verify(imu.accAxis.visible)
        verify(!imu.gyroAxis.visible)
        compare(imu.gyroAxis.axisMax, 3)
        UiLogic.incGyroYChecked = true
        verify(imu.gyroAxis.visible)
        compare(imu.gyroAxis.axisMax, Math.ceil(Math.max(3, Fixture.byName(imu, "gyroY").maxValue)))
        UiLogic.incAccXChecked = false
        UiLogic.incAccYChecked = false
        verify(imu.accAxis.visible)
        UiLogic.incAccZChecked = false
        verify(!imu.accAxis.visible)
        compare(imu.accAxis.axisMax, 3)
    }

    function test_4_legends() {
        var panel = Fixture.byName(view.contentLoader.item, "incSuspPanel")
        var fork = Fixture.byName(panel, "legend_incForkChecked")
        var shock = Fixture.byName(panel, "legend_incShockChecked")
        compare(fork.text, "Fork")
        compare(shock.text, "Shock")
        verify(fork.parent.visible && shock.parent.visible)
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        compare(fork.text, "Front")
        compare(panel.title, "Wheel")
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        // A run with one suspension: the fork button alone. The loaders announce the flags
        // once they are all set.
        ChartsVisibMgr.susp2 = false
        ChartsVisibMgr.visibilityChanged()
        verify(fork.parent.visible)
        verify(!shock.parent.visible)
        ChartsVisibMgr.susp2 = true
        ChartsVisibMgr.visibilityChanged()
        verify(shock.parent.visible)

        var gyro = Fixture.byName(view.contentLoader.item, "incGyroPanel")
        var x = Fixture.byName(gyro, "legend_incGyroXChecked")
        compare(x.text, "X")
        compare(x.checkedColor, Palette.internalGyroX)
        mouseClick(x)
        compare(UiLogic.incGyroXChecked, true)
        UiLogic.incGyroXChecked = false
        compare(x.checked, false)
        compare(Fixture.byName(view.contentLoader.item, "incAccPanel").title, "Accelerometer")
        compare(gyro.title, "Gyroscope")
    }

    function test_5_dialogZoomSteps() {
        var dialog = view.suspensionDialog
        dialog.open()
        tryVerify(function () { return dialog.chart && dialog.chart.visible })
        var chart = dialog.chart
        var zoom = Fixture.byName(dialog.contentItem, "zoomPanel")
        verify(zoom.visible)
        compare(zoom.xAxisZoomVisible, false)
        var top = chart.computedAxisMax
        zoom.yZoomMinus()
        compare(chart.yAxis.axisMax, top + 1000)
        zoom.yZoomMinus()
        zoom.yZoomPlus()
        compare(chart.yAxis.axisMax, top + 1000)
        zoom.yZoomReset()
        compare(chart.yAxis.axisMax, top)
        // A step that would reach zero is not taken.
        if (top <= 1000) {
            zoom.yZoomPlus()
            compare(chart.yAxis.axisMax, top)
        }
        shot(dialog, "dialog-totalsuspension")
        dialog.close()

        dialog = view.imuDialog
        dialog.open()
        tryVerify(function () { return dialog.chart && dialog.chart.visible })
        chart = dialog.chart
        zoom = Fixture.byName(dialog.contentItem, "zoomPanel")
        compare(zoom.xAxisZoomVisible, false)
        var acc = chart.computedAccMax
        var gyro = chart.computedGyroMax
        zoom.yZoomMinus()
        compare(chart.accAxis.axisMax, acc + 2000)
        compare(chart.gyroAxis.axisMax, gyro + 0.2)
        zoom.yZoomPlus()
        compare(chart.accAxis.axisMax, acc)
        compare(chart.gyroAxis.axisMax, gyro)
        // Both steps or none: the accelerometer one would not stay above zero.
        if (acc <= 2000) {
            zoom.yZoomPlus()
            compare(chart.accAxis.axisMax, acc)
            compare(chart.gyroAxis.axisMax, gyro)
        }
        zoom.yZoomMinus()
        zoom.yZoomReset()
        compare(chart.accAxis.axisMax, acc)
        compare(chart.gyroAxis.axisMax, gyro)
        shot(dialog, "dialog-totalimu")
        dialog.close()
    }

    // The digests of the view's two charts' pictures, saved as artifacts.
    function chartPictures(name) {
        verify(TestSupport.rendered(ctx.window.contentItem))
        var digests = []
        var charts = ["totalSuspensionChart", "totalImuChart"]
        for (var i = 0; i < charts.length; ++i) {
            var path = TestSupport.artifactDir + "/incremental sums " + name + " " + charts[i] + ".png"
            var saved = false
            verify(pageChart(charts[i]).grabToImage(function (result) { saved = result.saveToFile(path) }))
            tryVerify(function () { return saved })
            digests.push(TestSupport.fileDigest(path))
        }
        return digests
    }

    function heldSums() {
        return TestSupport.heldIncrements(Jol.run.mainData)
    }

    function anyHeld(sums) {
        return sums.some(function (d) { return d !== "" })
    }

    // The run holds the sums only while a chart of them is on screen: made for the view (and
    // for its dialog, opened over it), let go when the view is left, and made again bit for
    // bit, with the very same picture, when it is shown again.
    function test_6_sumsHeldOnlyWhileShown_data() {
        return [
            { tag: "view", dialog: "" },
            { tag: "view and its dialog", dialog: "suspensionDialog" }
        ]
    }

    function test_6_sumsHeldOnlyWhileShown(data) {
        // The report's page of the same charts, made in the background, holds its charts back
        // once it is complete.
        var report = Fixture.byName(ctx.window.contentItem, "exportReportComponents")
        tryVerify(function () {
            var page = report ? report.reportItems[10] : null
            return page && page.charts.every(function (c) { return !c.onScreen })
        }, 120000)
        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
        if (data.dialog !== "") {
            var dialog = view[data.dialog]
            dialog.open()
            tryVerify(function () { return dialog.chart && dialog.chart.onScreen })
            waitForRendering(dialog.contentItem)
            dialog.close()
            tryVerify(function () { return !dialog.chart.onScreen })
        }
        verify(pageChart("totalSuspensionChart").onScreen)
        var before = chartPictures("before " + data.tag)
        // Painted, the charts let the sums go (test_7): read as a drawing reads them, they are
        // made, and held while the view is shown.
        var held = TestSupport.madeIncrements(Jol.run.mainData)
        verify(anyHeld(held))
        compare(heldSums(), held)

        Views.showView(testCase, ctx, JolViews.StrokeLengthView, Fixture.byName(ctx.page, "strokeLengthView"))
        compare(heldSums(), ["", "", "", "", "", "", "", "", "", ""])

        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
        verify(TestSupport.rendered(ctx.window.contentItem))
        // The fork's and the shock's sums and the accelerometer's shown axes, made again as they
        // were (a gyroscope axis shown by an earlier test may have been held before).
        var again = TestSupport.madeIncrements(Jol.run.mainData)
        for (var i = 0; i < again.length; ++i) {
            if ([0, 1, 4, 5, 6].indexOf(i) >= 0)
                verify(again[i] !== "", "sum " + i)
            if (again[i] !== "")
                compare(again[i], held[i], "sum " + i)
        }
        compare(chartPictures("after " + data.tag), before)
    }

    // The sums are made for a drawing and go once it is painted: the charts keep their
    // pictures, while neither the run nor the charts' series hold the sums; a drawing made
    // again makes them again and lets them go after it, with the very same pictures.
    function test_7_sumsGoOnceDrawn() {
        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
        var charts = [pageChart("totalSuspensionChart"), pageChart("totalImuChart")]
        for (var i = 0; i < charts.length; ++i)
            charts[i].updateJolChart()
        var before = chartPictures("drawn once")
        tryVerify(function () { return !anyHeld(heldSums()) })
        for (i = 0; i < charts.length; ++i) {
            verify(charts[i].onScreen)
            compare(TestSupport.seriesHoldingGeometry(charts[i]), 0, charts[i].objectName)
        }
        for (i = 0; i < charts.length; ++i)
            charts[i].updateJolChart()
        var again = chartPictures("drawn again")
        tryVerify(function () { return !anyHeld(heldSums()) })
        for (i = 0; i < charts.length; ++i)
            compare(TestSupport.seriesHoldingGeometry(charts[i]), 0, charts[i].objectName)
        compare(again, before)
    }

    // Selected again, the whole run draws the charts again from the very columns they were
    // painted from: the pictures stay as they are and no sum is made again, though the sums
    // were let go after the painting. A window the charts follow (their synchronisation on)
    // no longer applies: that drawing reads the sums again.
    function test_8_sameSelectionMakesNoSum() {
        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
        var charts = [pageChart("totalSuspensionChart"), pageChart("totalImuChart")]
        var selectWindow = function (from, to) {
            SelecMgr.selectionFrom = 0
            SelecMgr.selectionTo = 1
            SelecMgr.setWindow(from, to)
            SelecMgr.updateModelsRanges()
            tryCompare(SelecMgr, "_figuresPending", false)
            tryCompare(JolSM, "activeState", "idle")
            tryVerify(function () { return charts.every(function (c) { return c.drawnCurrent() }) })
        }
        selectWindow(0, 1)
        var before = chartPictures("whole run")
        tryVerify(function () { return !anyHeld(heldSums()) })
        var made = TestSupport.incrementsMade(Jol.run.mainData)
        verify(made > 0)

        var painted = 0
        var count = function () { ++painted }
        for (var i = 0; i < charts.length; ++i)
            charts[i].plotPainted.connect(count)
        selectWindow(0, 1)
        // As the view's cycle draws them: the figures, then a layout pass.
        for (i = 0; i < charts.length; ++i) {
            charts[i].applyJolSelection()
            charts[i].updateChart()
        }
        for (i = 0; i < charts.length; ++i)
            charts[i].plotPainted.disconnect(count)
        verify(painted >= charts.length)
        compare(TestSupport.incrementsMade(Jol.run.mainData), made)
        compare(chartPictures("whole run again"), before)
        compare(TestSupport.incrementsMade(Jol.run.mainData), made)
        tryVerify(function () { return !anyHeld(heldSums()) })

        UiLogic.incSuspSyncSelec = true
        selectWindow(0.25, 0.5)
        verify(TestSupport.incrementsMade(Jol.run.mainData) > made)
        UiLogic.incSuspSyncSelec = false
        selectWindow(0, 1)
        compare(chartPictures("whole run after a window"), before)
    }

    // A long run's sums are made on the pool when the view shows, or when the run is opened
    // again while it is shown: meanwhile the charts read no sum and show they are working;
    // then they take the sums over and draw the very pictures the sums made at once give (the
    // run's sums counted as a long run's here).
    function test_9_longSumsMadeOnThePool_data() {
        return [
            { tag: "view shown", reopen: false, hidden: false },
            { tag: "run opened while the view is shown", reopen: true, hidden: false },
            { tag: "run opened while the view is hidden", reopen: true, hidden: true }
        ]
    }

    function test_9_longSumsMadeOnThePool(data) {
        var charts = [pageChart("totalSuspensionChart"), pageChart("totalImuChart")]
        Views.showView(testCase, ctx, JolViews.IncremChartsView, view)
        tryVerify(function () { return charts.every(function (c) { return !c.working && c.drawnCurrent() }) })
        var before = chartPictures("made at once " + data.tag)
        if (!data.reopen || data.hidden) {
            Views.showView(testCase, ctx, JolViews.StrokeLengthView, Fixture.byName(ctx.page, "strokeLengthView"))
            compare(heldSums(), ["", "", "", "", "", "", "", "", "", ""])
        }

        TestSupport.setIncrementsBackgroundLength(Jol.run.mainData, 1000)
        var waited = [false, false]
        var spies = []
        for (var i = 0; i < charts.length; ++i) {
            var note = (function (k) { return function () { if (charts[k].waitingForSums) waited[k] = true } })(i)
            charts[i].waitingForSumsChanged.connect(note)
            spies.push(note)
        }
        var made = TestSupport.incrementsMade(Jol.run.mainData)
        if (data.reopen)
            Views.openRun(testCase, ctx, finishedSpy, TestSupport, "v3-mtb", 20000)
        if (data.hidden) {
            // Hidden, the view's charts made no sum of the run opened.
            tryCompare(JolSM, "activeState", "idle")
            compare(TestSupport.incrementsMade(Jol.run.mainData), made)
            compare(heldSums(), ["", "", "", "", "", "", "", "", "", ""])
        }
        if (!data.reopen || data.hidden)
            mouseClick(ctx.sideBar.viewButton(JolViews.IncremChartsView))
        tryVerify(function () { return waited[0] && waited[1] }, 60000)
        var busy = Fixture.byName(charts[0], "incrementsBusyIndicator")
        verify(busy)
        tryVerify(function () { return charts.every(function (c) { return !c.working && c.drawnCurrent() }) }, 60000)
        for (i = 0; i < charts.length; ++i)
            charts[i].waitingForSumsChanged.disconnect(spies[i])
        verify(!busy.visible)
        verify(TestSupport.incrementsMade(Jol.run.mainData) > made)
        compare(chartPictures("made on the pool " + data.tag), before)
        // Kept while shown, a long run's sums are not made again by a later drawing.
        made = TestSupport.incrementsMade(Jol.run.mainData)
        var settled = function () { return charts.every(function (c) { return !c.working && c.drawnCurrent() }) }
        for (i = 0; i < charts.length; ++i)
            charts[i].zoomY(-1)
        tryVerify(settled, 60000)
        for (i = 0; i < charts.length; ++i)
            charts[i].zoomY(0)
        tryVerify(settled, 60000)
        compare(chartPictures("drawn again " + data.tag), before)
        compare(TestSupport.incrementsMade(Jol.run.mainData), made)
        verify(heldSums()[0] !== "")
        TestSupport.setIncrementsBackgroundLength(Jol.run.mainData, 500000)
    }
}
