import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The suspension distribution views of the real main window on generated runs: position
// (histograms and travel scatter), velocity (histograms, cutoffs and velocity scatter),
// position versus velocity and pressure; their chart documents on their own, as the report
// pages place them; their dialogs and zoom steps.
TestCase {
    id: testCase
    name: "SuspensionDistributions"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    // The names of the inspection page that the chart documents reach, as a report page gives
    // them.
    readonly property QtObject jolMainRun: Jol.run.mainData
    readonly property QtObject jolModel: Jol.run.mainData.model
    readonly property QtObject jolNotesData: Jol.run.mainData.notes.notesData
    readonly property string viewsFolder: "qrc:/SourceCode/QML/pInspection/Views/"
    property string openKind: ""

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    JolChartItem {
        id: probe
        model: Jol.run.mainData.model
        visible: false
    }
    SignalSpy {
        id: configureSpy
        signalName: "configureCharts"
    }
    SignalSpy {
        id: fitSpy
        signalName: "rowsChanged"
    }
    SignalSpy {
        id: endConfigurationSpy
        target: JolSM
        signalName: "endConfiguration"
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
        sideBar = Fixture.byName(page, "sideBar")
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
    }

    // A failed test leaves no dialog open and no synchronised scatter for the next one.
    function cleanup() {
        UiLogic.pDistSyncSelec = false
        var pages = [positionPage(), velocityPage(), posVeloPage()]
        var names = ["histogramDialog", "scatterDialog", "dialog"]
        for (var i = 0; i < pages.length; ++i) {
            for (var k = 0; k < names.length; ++k) {
                if (pages[i] && pages[i][names[k]])
                    pages[i][names[k]].visible = false
            }
        }
    }

    function shot(target, name) {
        waitForRendering(target.contentItem)
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(target, path), path)
    }

    // Opens a generated run of a kind (once: a later call with the same kind keeps it).
    function openRun(kind) {
        if (openKind === kind && Jol.run.mainData.isOpen)
            return
        var folder = TestSupport.makeFolder("distribution runs " + kind)
        var path = TestSupport.writeRun(folder, "Dist-" + kind, kind, 20000, "ride")
        verify(path !== "", kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        openKind = kind
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function showView(view) {
        JolSM.switchView(view)
        tryVerify(function () { return page.viewStack.currentItem === page.viewPages[view] && !page.viewStack.busy })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Each chart document loads on its own, keeps updateJolChart and renderJolChart, and
    // answers its view model only while enabled, as the report pages place it.
    function test_a_chartsAlone_data() {
        return [
            { tag: "Chart_PositionView", file: "PositionDistribution/Chart_PositionView", model: "posDistView" },
            { tag: "Chart_DistributionView", file: "PositionDistribution/Chart_DistributionView", model: "posDistView" },
            { tag: "Chart_VelocityView", file: "VelocityDistribution/Chart_VelocityView", model: "veloDistView" },
            { tag: "Chart_VelocityScatteredView", file: "VelocityDistribution/Chart_VelocityScatteredView", model: "veloDistView" },
            { tag: "Chart_PositionVsVelocity", file: "PositionVsVelocity/Chart_PositionVsVelocity", model: "posVsVeloView" },
            { tag: "Chart_PressureDistributionView", file: "PressureDistribution/Chart_PressureDistributionView", model: "pressDistView" }
        ]
    }
    function test_a_chartsAlone(data) {
        var component = Qt.createComponent(viewsFolder + data.file + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        var c = component.createObject(window.contentItem, { width: 600, height: 300, z: 100, enabled: false })
        verify(c)
        compare(typeof c.updateJolChart, "function")
        compare(typeof c.renderJolChart, "function")
        compare(c.chart.width, 600)
        c.renderJolChart()
        compare(c.chart.dirty, false)
        verify(c.chart.plotArea.width > 0)
        // Disabled: the view's cycles leave it alone.
        JolSM[data.model].applySelection("")
        compare(c.chart.dirty, false)
        c.enabled = true
        JolSM[data.model].applySelection("")
        compare(c.chart.dirty, true)
        c.updateJolChart()
        compare(c.chart.dirty, false)
        c.destroy()
    }

    function positionPage() { return page.viewPages[JolViews.PositionDistView] }
    function velocityPage() { return page.viewPages[JolViews.VelocityDistView] }
    function posVeloPage() { return page.viewPages[JolViews.PosVsVeloView] }
    function pressurePage() { return page.viewPages[JolViews.PressureDistView] }

    // The scatter and the "Brakes" panel are for bike runs with brakes only.
    function test_b_scatterAndBrakesPanel_data() {
        return [
            { tag: "v3-mtb", kind: "v3-mtb", scatter: true },
            { tag: "v3-mtb without brakes", kind: "v3-mtb", scatter: false, noBrakes: true },
            { tag: "v3-quad", kind: "v3-quad", scatter: false },
            { tag: "v3-car", kind: "v3-car", scatter: false }
        ]
    }
    function test_b_scatterAndBrakesPanel(data) {
        openRun(data.kind)
        if (data.noBrakes) {
            ChartsVisibMgr.brake1 = false
            ChartsVisibMgr.brake2 = false
            ChartsVisibMgr.visibilityChanged()
        }
        var views = [JolViews.PositionDistView, JolViews.VelocityDistView]
        var prefixes = ["pDist", "vDist"]
        for (var i = 0; i < 2; ++i) {
            showView(views[i])
            compare(page.viewPages[views[i]].bikeWithBrakes, data.scatter, prefixes[i])
            var p = page.viewPages[views[i]].page
            compare(p.scatterFrame.visible, data.scatter, prefixes[i])
            compare(p.scatterChart.enabled, data.scatter, prefixes[i])
            compare(Fixture.byName(p, prefixes[i] + "BrakesPanel").visible, data.scatter, prefixes[i])
        }
        // The legend lists the run's suspensions, labelled by run type.
        var expected = {
            "v3-mtb": ["Fork", "Shock"],
            "v3-quad": ["Front left", "Front right", "Rear"],
            "v3-car": ["Front left", "Front right", "Rear left", "Rear right"]
        }[data.kind]
        showView(JolViews.PositionDistView)
        var shown = []
        for (var k = 1; k <= 4; ++k) {
            var b = Fixture.byName(positionPage().page, "pDistSusp" + k + "Button")
            if (b.visible)
                shown.push(b.text)
        }
        compare(shown, expected)
        compare(Fixture.byName(positionPage().page, "pDistSusp1SelecButton").text, expected[0] + " selection")
        // The dialogs list suspensions by run type: 1 and 2 always, 3 on quads and cars, 4 on
        // cars.
        var dialogs = [positionPage().histogramDialog, velocityPage().histogramDialog, posVeloPage().dialog]
        var dialogPrefixes = ["pDist", "vDist", "posVelo"]
        for (var d = 0; d < dialogs.length; ++d) {
            var listed = []
            for (k = 1; k <= 4; ++k) {
                var db = Fixture.byName(dialogs[d].contentItem, dialogPrefixes[d] + "Susp" + k + "Button")
                verify(db, dialogPrefixes[d] + " " + k)
                if (db.visible)
                    listed.push(db.text)
            }
            compare(listed, expected, dialogPrefixes[d])
        }
        if (data.noBrakes) {
            ChartsVisibMgr.brake1 = true
            ChartsVisibMgr.brake2 = true
            ChartsVisibMgr.visibilityChanged()
        }
    }

    function setFlags(prefix, on, selectionOn) {
        for (var k = 1; k <= 4; ++k) {
            UiLogic[prefix + "Susp" + k + "Checked"] = on
            UiLogic[prefix + "Susp" + k + "SelecChecked"] = selectionOn
        }
    }

    // The percentage axis: 0 to the largest series on show, rounded up, never below 4; with
    // every flag off 0 to 4. A series figure that is not finite counts as 0. The position
    // histograms leave bin 0 undrawn, the velocity ones draw every bin.
    function test_c_histogramAxis_data() {
        return [
            { tag: "position", view: JolViews.PositionDistView, prefix: "pDist", firstRow: 1 },
            { tag: "velocity", view: JolViews.VelocityDistView, prefix: "vDist", firstRow: 0 }
        ]
    }
    function test_c_histogramAxis(data) {
        openRun("v3-mtb")
        showView(data.view)
        var c = page.viewPages[data.view].page.histogramChart
        for (var i = 0; i < c.series.length; ++i) {
            verify(c.series[i].dataSize > 0, "series " + i)
            compare(c.series[i].selectedRangeStart, data.firstRow, "series " + i)
            compare(c.series[i].selectedRangeEnd, c.series[i].dataSize, "series " + i)
        }
        setFlags(data.prefix, false, false)
        compare(c.axis.axisMin, 0)
        compare(c.axis.axisMax, 4)
        setFlags(data.prefix, true, false)
        var top = Math.max(c.series[0].maxValue, c.series[1].maxValue)
        verify(top > 0)
        compare(c.axis.axisMax, Math.ceil(Math.max(4, top)))
        var kept = c.series[0].maxValue
        c.series[0].maxValue = NaN
        compare(c.axis.axisMax, Math.ceil(Math.max(4, c.series[1].maxValue)))
        c.series[0].maxValue = kept
        UiLogic[data.prefix + "Susp3Checked"] = false
        UiLogic[data.prefix + "Susp4Checked"] = false
    }

    function test_c_pressureAxisWithoutFlags() {
        var c = pressurePage().page.chart
        UiLogic.pressureDist1Checked = false
        UiLogic.pressureDist2Checked = false
        compare(c.axis.axisMax, 4)
        compare([c.chart.xMin, c.chart.xMax, c.chart.xLabel, c.chart.decimalNumbers], [0, 10, "bar", 0])
        // Whole-number labels: every tick sits on a whole bar.
        var step = (c.chart.xMax - c.chart.xMin) / (c.chart.ticksCount - 1)
        compare(step, Math.round(step))
        UiLogic.pressureDist1Checked = true
        UiLogic.pressureDist2Checked = true
    }

    // In millimetres both position charts end at the run's rear wheel travel (the histogram
    // whatever the travel type), and the scatter's front axis at the front travel.
    function test_d_millimetreAxes_data() {
        return [
            { tag: "suspension", type: SuspTravelType.Suspension },
            { tag: "wheel", type: SuspTravelType.Wheel }
        ]
    }
    function test_d_millimetreAxes(data) {
        openRun("v3-mtb")
        showView(JolViews.PositionDistView)
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        var p = positionPage().page
        var rear = jolNotesData.suspWheelSection[1].wheelTravel
        verify(rear > 0)
        compare(p.histogramChart.chart.xMax, rear)
        compare(p.scatterChart.chart.xMax, rear)
        compare(p.scatterChart.axis.axisMax, jolNotesData.suspWheelSection[0].suspTravel)
        compare(p.histogramChart.chart.xLabel, (data.type === SuspTravelType.Suspension ? "Suspension" : "Wheel") + " travel (mm)")
        compare(p.scatterChart.scatterMillim.visible, true)
        compare(p.scatterChart.scatterPercent.visible, false)
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        compare(p.histogramChart.chart.xMax, 100)
        compare(p.histogramChart.chart.xLabel, (data.type === SuspTravelType.Suspension ? "Suspension" : "Wheel") + " travel (%)")
    }

    // The scatter's line: fitted to the selected samples with "Synchronize selection" on, to
    // every sample with it off.
    function test_e_fitFollowsSync() {
        openRun("v3-mtb")
        showView(JolViews.PositionDistView)
        var c = positionPage().page.scatterChart
        var n = c.scatterPercent.dataSize
        verify(n > 1000)
        SelecMgr.selectionFrom = 0.1
        SelecMgr.selectionTo = 0.3
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var whole = jolModel.getBestFitForColumns(DataFields.Suspension2, DataFields.Suspension1, 0, n)
        var from = Math.trunc(SelecMgr.selectionFromAxis * n)
        var to = Math.trunc(SelecMgr.selectionToAxis * n)
        var part = jolModel.getBestFitForColumns(DataFields.Suspension2, DataFields.Suspension1, from, to)
        compare(c.fitLine.a, whole.x)
        compare(c.fitLine.b, whole.y)
        UiLogic.pDistSyncSelec = true
        tryCompare(c.fitLine, "a", part.x)
        compare(c.fitLine.b, part.y)
        compare(c.chart.syncSelection, true)
        // A selection of at most one sample fits no line: line and label hide, with sync only.
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        SelecMgr.selectionFrom = 0.5
        SelecMgr.selectionTo = 0.5 + 0.5 / n
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        verify(Math.trunc(SelecMgr.selectionToAxis * n) - Math.trunc(SelecMgr.selectionFromAxis * n) <= 1)
        compare(c.fitLine.visible, false)
        compare(c.fitLabel.visible, false)
        UiLogic.pDistSyncSelec = false
        tryCompare(c.fitLine, "a", whole.x)
        compare(c.fitLine.visible, true)
        compare(c.fitLabel.visible, true)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The scatter's dots follow "Synchronize selection" as its line does: with it on, the
    // plot above the selection's deepest front travel holds no dot of the rest of the run.
    function test_e_dotsFollowSync() {
        openRun("v3-mtb")
        showView(JolViews.PositionDistView)
        var c = positionPage().page.scatterChart
        var s = c.scatterPercent
        var n = s.dataSize
        verify(n > 1000)
        // The tenth of the run whose front travel reaches least deep.
        var all = 0, best = -1, bestMax = Infinity
        for (var k = 0; k < 10; ++k) {
            var top = 0
            for (var i = Math.trunc(k * n / 10); i < Math.trunc((k + 1) * n / 10); ++i)
                top = Math.max(top, s.getValueAt(i))
            all = Math.max(all, top)
            if (top < bestMax) {
                bestMax = top
                best = k
            }
        }
        verify(all > bestMax + 15, all + " " + bestMax)
        SelecMgr.selectionFrom = best / 10
        SelecMgr.selectionTo = (best + 1) / 10
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })

        // The band of the plot between the selection's deepest travel (and a margin) and the run's.
        var plot = c.chart.plotArea
        var origin = c.chart.mapToItem(window.contentItem, plot.x, plot.y)
        var yOf = function (v) { return origin.y + (1 - v / c.axis.axisMax) * plot.height }
        var band = Qt.rect(origin.x + 2, yOf(all) - 1, plot.width - 4, yOf(bestMax + 5) - yOf(all))
        verify(band.height > 10, band.height)
        var path = TestSupport.artifactDir + "/scatter-sync-off.png"
        verify(TestSupport.rendered(window.contentItem))
        verify(TestSupport.grabWindow(window, path))
        var off = TestSupport.colourCount(path, band)

        UiLogic.pDistSyncSelec = true
        tryCompare(c.chart, "syncSelection", true)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        c.updateJolChart()
        // The plot is painted off the GUI thread: the picture waits for the chart's repaint.
        tryVerify(function () { return c.chart.drawnCurrent() })
        waitForRendering(window.contentItem)
        path = TestSupport.artifactDir + "/scatter-sync-on.png"
        verify(TestSupport.grabWindow(window, path))
        var on = TestSupport.colourCount(path, band)

        // The same band without any dot: background, grid and lines only.
        var front = UiLogic.pDistFBrakeChecked, rear = UiLogic.pDistRBrakeChecked
        UiLogic.pDistFBrakeChecked = false
        UiLogic.pDistRBrakeChecked = false
        s.visible = false
        c.updateJolChart()
        // The plot is painted off the GUI thread: the picture waits for the chart's repaint.
        tryVerify(function () { return c.chart.drawnCurrent() })
        waitForRendering(window.contentItem)
        path = TestSupport.artifactDir + "/scatter-no-dots.png"
        verify(TestSupport.grabWindow(window, path))
        var none = TestSupport.colourCount(path, band)
        s.visible = Qt.binding(function () { return c.percent })
        UiLogic.pDistFBrakeChecked = front
        UiLogic.pDistRBrakeChecked = rear
        verify(off > none, off + " > " + none)
        // On a loaded machine the synchronised zoom may reach the plot after the first picture:
        // the picture is taken again until it shows, the dots back, for a bounded number of tries.
        for (var tries = 0; on !== none && tries < 40; ++tries) {
            c.updateJolChart()
            tryVerify(function () { return c.chart.drawnCurrent() })
            wait(50)
            waitForRendering(window.contentItem)
            path = TestSupport.artifactDir + "/scatter-sync-on.png"
            verify(TestSupport.grabWindow(window, path))
            on = TestSupport.colourCount(path, band)
        }
        compare(on, none)
        UiLogic.pDistSyncSelec = false
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // The slope label: beside the line's right end, or at the top middle when the line leaves
    // the plot through its top; a fit that is no line hides line and label.
    function test_f_fitLabel_data() {
        return [
            { tag: "gentle", a: 0.5, top: false },
            { tag: "steep", a: 3, top: true },
            { tag: "falling", a: -0.5, top: false, bottom: true },
            { tag: "no line", a: NaN, hidden: true }
        ]
    }
    function test_f_fitLabel(data) {
        openRun("v3-mtb")
        showView(JolViews.PositionDistView)
        var c = positionPage().page.scatterChart
        c.fitLine.place(Qt.point(data.a, 2), c.chart.xMin, c.chart.xMax)
        if (data.hidden) {
            compare(c.fitLine.visible, false)
            compare(c.fitLabel.visible, false)
        } else {
            compare(c.fitLine.visible, true)
            compare(c.fitLabel.visible, true)
            compare(c.fitLabel.children[0].text, data.a.toFixed(2))
            var itemY = c.chart.height * (1 - c.chart.xMax * data.a / c.axis.axisMax)
            compare(c.fitLabel.x, data.top ? c.chart.width / 2 : c.chart.width - 70)
            compare(c.fitLabel.y, data.top ? 10 : data.bottom ? c.chart.height - c.fitLabel.height : itemY)
            // Inside the chart whatever the slope.
            verify(c.fitLabel.y >= 0 && c.fitLabel.y + c.fitLabel.height <= c.chart.height)
        }
        c.refit()
        compare(c.fitLine.visible, true)
    }

    // The cutoff panel: on the page a typed rebound cutoff is stored negative, with a
    // tooltip saying so; the dialog's panel stores it as typed. "Apply" draws the four lines,
    // a cutoff of 0 draws none; "Reset" clears them.
    function test_g_cutoffs_data() {
        return [
            { tag: "page", inDialog: false, rebound: -500,
              tooltip: "Any positive value will automatically be changed to negative." },
            { tag: "dialog", inDialog: true, rebound: 500, tooltip: "" }
        ]
    }
    function test_g_cutoffs(data) {
        openRun("v3-mtb")
        showView(JolViews.VelocityDistView)
        var p = velocityPage().page
        var dialog = velocityPage().histogramDialog
        var panel = p.cutoffPanel
        var win = window
        var charts = [p.histogramChart]
        if (data.inDialog) {
            dialog.open()
            tryVerify(function () { return dialog.chartItem !== null && dialog.chartItem.chart.width > 0 })
            panel = Fixture.byName(dialog.contentItem, "cutoffPanel")
            win = dialog
            charts.push(dialog.chartItem)
        }
        panel.collapsed = false
        var fields = []
        for (var i = 1; i <= 4; ++i)
            fields.push(Fixture.byName(panel, "cutoffField" + i).textField)
        compare(Fixture.byName(panel, "cutoffField2").tfTooltip, data.tooltip)
        Fixture.typeInto(testCase, win, fields[1], "500")
        compare(UiLogic.vDistCutoff[1], data.rebound)
        Fixture.typeInto(testCase, win, fields[2], "1200")
        compare(UiLogic.vDistCutoff[2], 1200)
        // Leaving the field shows the stored value.
        fields[2].forceActiveFocus()
        compare(fields[1].text, String(data.rebound))
        compare(charts[0].cutoffLines[1].visible, false)
        Fixture.byName(panel, "cutoffApply").clicked()
        // The page's panel shows the value as stored, and stores nothing by showing it.
        compare(Fixture.byName(p.cutoffPanel, "cutoffField2").textField.text, String(data.rebound))
        compare(UiLogic.vDistCutoff[1], data.rebound)
        for (var k = 0; k < charts.length; ++k) {
            var c = charts[k]
            compare(c.cutoffLines.map(function (l) { return l.value }), [0, data.rebound, 1200, 0])
            compare(c.cutoffLines.map(function (l) { return l.visible }), [false, true, true, false])
            compare(c.cutoffLines[1].rows, [{ "x": data.rebound, "y": -100000 }, { "x": data.rebound, "y": 100000 }])
        }
        // Lines stand at whole mm/s.
        UiLogic.vDistCutoff = [250.6, -512.7, 0, 0]
        UiLogic.vDistCutoffUpdated()
        compare(charts[0].cutoffLines.map(function (l) { return l.value }), [250, -512, 0, 0])
        Fixture.byName(panel, "cutoffReset").clicked()
        compare(UiLogic.vDistCutoff, [0, 0, 0, 0])
        for (k = 0; k < charts.length; ++k)
            compare(charts[k].cutoffLines.map(function (l) { return l.visible }), [false, false, false, false])
        compare(fields.map(function (f) { return f.text }), ["0", "0", "0", "0"])
        panel.collapsed = true
        dialog.visible = false
    }

    // The velocity scatter's x range: the rear compression maximum of the selection rounded
    // up to the next 1000 mm/s; a maximum that is not finite counts as 0.
    function test_h_velocityScatterRange_data() {
        return [
            { tag: "2345", max: 2345, xMax: 3000 },
            { tag: "3000", max: 3000, xMax: 4000 },
            { tag: "0", max: 0, xMax: 1000 },
            { tag: "not finite", max: NaN, xMax: 1000 }
        ]
    }
    function test_h_velocityScatterRange(data) {
        openRun("v3-mtb")
        var c = velocityPage().page.scatterChart
        var kept = [jolModel.susp1CompressionMax, jolModel.susp2CompressionMax]
        jolModel.susp2CompressionMax = data.max
        jolModel.susp1CompressionMax = 1800
        compare(c.chart.xMax, data.xMax)
        compare(c.chart.xMin, -data.xMax)
        compare([c.axis.axisMin, c.axis.axisMax], [-1800, 1800])
        compare(c.axis.bottomStartForTicks, -1000)
        jolModel.susp1CompressionMax = kept[0]
        jolModel.susp2CompressionMax = kept[1]
    }

    // The quadrant fits cover the whole run, each line on its side of x = 0.
    function test_h_quadrantFits() {
        openRun("v3-mtb")
        showView(JolViews.VelocityDistView)
        var c = velocityPage().page.scatterChart
        c.renderJolChart()
        var n = c.scatter.dataSize
        var quadrants = [[true, true], [true, false], [false, true], [false, false]]
        for (var i = 0; i < 4; ++i) {
            var fit = jolModel.getBestFitForColumnsPerQuarter(DataFields.SuspensionVelocity2, DataFields.SuspensionVelocity1,
                                                              0, n, quadrants[i][0], quadrants[i][1])
            var line = c.fitLines[i]
            // A quadrant with fewer than two samples has no line.
            if (!isFinite(fit.x) || !isFinite(fit.y)) {
                compare(line.visible, false, "quadrant " + i)
                compare(line.rows, [], "quadrant " + i)
                continue
            }
            compare(line.visible, true, "quadrant " + i)
            compare(line.a, fit.x, "quadrant " + i)
            compare(line.b, fit.y, "quadrant " + i)
            var x0 = quadrants[i][0] ? 0 : c.chart.xMin
            var x1 = quadrants[i][0] ? c.chart.xMax : 0
            compare(line.rows, [{ "x": x0, "y": x0 * fit.x + fit.y }, { "x": x1, "y": x1 * fit.x + fit.y }])
        }
    }

    // A change of the selection, or a view's return, places each quadrant fit once: every fit is
    // a pass over the whole run.
    function test_h_quadrantFitsOncePerChange_data() {
        return [
            { tag: "tenth", from: 0.3, to: 0.4 },
            { tag: "whole run", from: 0, to: 1 }
        ]
    }
    function test_h_quadrantFitsOncePerChange(data) {
        openRun("v3-mtb")
        showView(JolViews.VelocityDistView)
        var c = velocityPage().page.scatterChart
        tryCompare(JolSM, "activeState", "idle")
        verify(c.fitLines[0].valid)
        fitSpy.target = c.fitLines[0]
        fitSpy.clear()
        SelecMgr.selectionFromAxis = data.from
        SelecMgr.selectionToAxis = data.to
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        compare(fitSpy.count, 1)
        showView(JolViews.PositionDistView)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        fitSpy.clear()
        showView(JolViews.VelocityDistView)
        tryCompare(JolSM, "activeState", "idle")
        compare(fitSpy.count, 1)
        fitSpy.target = null
    }

    // The series of position versus velocity: the four of the run's travel type and unit, none
    // for travel type None.
    function test_i_posVeloSeries_data() {
        return [
            { tag: "suspension %", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, first: 0 },
            { tag: "suspension mm", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, first: 4 },
            { tag: "wheel %", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, first: 8 },
            { tag: "wheel mm", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, first: 12 },
            { tag: "none", type: SuspTravelType.None, unit: SuspTravelUnit.Percent, first: -1 }
        ]
    }
    function test_i_posVeloSeries(data) {
        openRun("v3-mtb")
        showView(JolViews.PosVsVeloView)
        var c = posVeloPage().page.chart
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        var expected = []
        for (var i = 0; i < 16; ++i)
            expected.push(data.first >= 0 && i >= data.first && i < data.first + 4)
        tryVerify(function () {
            return JSON.stringify(c.series.map(function (s) { return s.visible })) === JSON.stringify(expected)
        })
        if (data.first >= 0) {
            var s = c.series[data.first]
            compare(s.yColumn, data.type === SuspTravelType.Wheel ? DataFields.SuspensionVelocity1_Wheel
                                                                  : DataFields.SuspensionVelocity1)
        }
        var notes = jolNotesData.suspWheelSection
        var xMax = data.unit === SuspTravelUnit.Percent || data.type === SuspTravelType.None ? 100
                 : data.type === SuspTravelType.Wheel ? Math.max(notes[0].suspTravel, notes[1].wheelTravel)
                 : Math.max(notes[0].suspTravel, notes[1].suspTravel)
        compare(c.chart.xMax, xMax)
    }

    // The velocity axis: the run's extremes widened by 50 mm/s, scaled by the zoom; in shift
    // mode three wheel steps up move both limits by 300 mm/s; the fixed axis of the settings
    // ignores the zoom but not the shift.
    function test_j_posVeloAxis() {
        openRun("v3-mtb")
        showView(JolViews.PosVsVeloView)
        var c = posVeloPage().page.chart
        var lo = Math.min(jolModel.susp1VelocityMin, jolModel.susp2VelocityMin, jolModel.susp3VelocityMin, jolModel.susp4VelocityMin)
        var hi = Math.max(jolModel.susp1VelocityMax, jolModel.susp2VelocityMax, jolModel.susp3VelocityMax, jolModel.susp4VelocityMax)
        compare(c.axis.axisMin, Math.trunc(-50 + lo))
        compare(c.axis.axisMax, Math.trunc(50 + hi))
        // A figure that is not finite counts as 0.
        var keptMax = jolModel.susp1VelocityMax
        jolModel.susp1VelocityMax = NaN
        compare(c.axis.axisMax, Math.trunc(50 + Math.max(0, jolModel.susp2VelocityMax, jolModel.susp3VelocityMax,
                                                         jolModel.susp4VelocityMax)))
        jolModel.susp1VelocityMax = keptMax
        compare(c.shiftArea.enabled, false)
        UiLogic.posVeloShiftChart = true
        compare(c.shiftArea.enabled, true)
        var before = [c.axis.axisMin, c.axis.axisMax]
        // A marker shown on the old axis would point at the wrong sample: any move of the
        // velocity minimum or of xMax hides it.
        c.interactor.interactorVisible = true
        for (var i = 0; i < 3; ++i)
            mouseWheel(c.shiftArea, c.width / 2, c.height / 2, 0, 120)
        compare([c.axis.axisMin, c.axis.axisMax], [before[0] + 300, before[1] + 300])
        compare(c.interactor.interactorVisible, false)
        c.interactor.interactorVisible = true
        c.zoomSteps.xMinus()
        compare(c.interactor.interactorVisible, false)
        c.zoomSteps.xReset()
        compare(c.chart.zoomLevel, 1)
        mouseWheel(c.shiftArea, c.width / 2, c.height / 2, 0, -120)
        compare(c.shiftValue, 200)
        UiLogic.posVeloShiftChart = false
        // The wheel zooms the velocity axis only.
        mouseWheel(c.interactor, c.interactor.width / 2, c.interactor.height / 2, 0, -120)
        compare(c.chart.zoomLevel, 1.05)
        compare(c.axis.axisMax, Math.trunc((50 + hi) * 1.05) + 200)
        compare(c.chart.xMax, 100)
        var kept = [JolSettings.custom_suspVelo_enabled, JolSettings.suspVelo_min, JolSettings.suspVelo_max]
        JolSettings.suspVelo_min = -1500
        JolSettings.suspVelo_max = 2500
        JolSettings.custom_suspVelo_enabled = true
        compare([c.axis.axisMin, c.axis.axisMax], [-1500 + 200, 2500 + 200])
        mouseWheel(c.interactor, c.interactor.width / 2, c.interactor.height / 2, 0, -120)
        compare([c.axis.axisMin, c.axis.axisMax], [-1500 + 200, 2500 + 200])
        JolSettings.custom_suspVelo_enabled = kept[0]
        JolSettings.suspVelo_min = kept[1]
        JolSettings.suspVelo_max = kept[2]
        c.chart.zoomLevel = 1
        c.shiftValue = 0
    }

    // A cell of a distribution column, read through the chart item that draws it.
    function columnValue(column, row) {
        probe.yColumn = column
        return probe.getValueAt(row)
    }

    // "Hide zeros" sets the view's flag, which runs its configuration: the histograms are
    // recomputed with the bins around zero cleared, whole run and selection alike.
    function test_k_hideZeros_data() {
        return [
            { tag: "position", view: JolViews.PositionDistView, tool: "pDistHideZerosTool", flag: "pDistHideZeros",
              name: "hide_zero_position", column: DataFields.PositionDistribution1,
              selection: DataFields.PositionDistribution1_Selection, bins: [0], filled: false },
            { tag: "velocity", view: JolViews.VelocityDistView, tool: "vDistHideZerosTool", flag: "vDistHideZeros",
              name: "hide_zero_velocity", column: DataFields.VelocityDistribution1,
              selection: DataFields.VelocityDistribution1_Selection, bins: [77, 78, 79, 80, 81], filled: true }
        ]
    }
    function test_k_hideZeros(data) {
        openRun("v3-mtb")
        showView(data.view)
        var bins = data.bins
        var before = bins.map(function (b) { return columnValue(data.column, b) })
        // The generated rides never rest at full extension: the position's bin 0 is empty.
        if (data.filled)
            verify(before.some(function (v) { return v > 0 }), JSON.stringify(before))
        var nextBin = columnValue(data.column, bins[bins.length - 1] + 1)
        var configured = configureSpy
        configured.target = JolSM[data.view === JolViews.PositionDistView ? "posDistView" : "veloDistView"]
        configured.clear()
        endConfigurationSpy.clear()
        var tool = Fixture.byName(page.viewPages[data.view], data.tool)
        mouseClick(tool)
        compare(UiLogic[data.flag], true)
        compare(tool.checked, true)
        endConfigurationSpy.wait(5000)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // Twice: the flip's own configuration, and again once the distributions it asked for
        // (tasks of the run) are taken over, so that the charts show them.
        compare(configured.count, 2)
        compare(configured.signalArguments[0][0], data.name)
        compare(configured.signalArguments[1][0], data.name)
        compare(bins.map(function (b) { return columnValue(data.column, b) }), bins.map(function () { return 0 }))
        compare(bins.map(function (b) { return columnValue(data.selection, b) }), bins.map(function () { return 0 }))
        compare(columnValue(data.column, bins[bins.length - 1] + 1), nextBin)
        endConfigurationSpy.clear()
        mouseClick(tool)
        compare(UiLogic[data.flag], false)
        endConfigurationSpy.wait(5000)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(bins.map(function (b) { return columnValue(data.column, b) }), before)
    }

    // "Accuracy" stores the resolution and recomputes the columns: 100 or 20 position bins,
    // 160 or 80 velocity bins.
    function test_l_accuracy_data() {
        return [
            { tag: "position", view: JolViews.PositionDistView, flag: "pDistMoreAccuracy",
              column: DataFields.PositionDistribution_xAxis, fine: 100, coarse: 20 },
            { tag: "velocity", view: JolViews.VelocityDistView, flag: "vDistMoreAccuracy",
              column: DataFields.VelocityDistribution_xAxis, fine: 160, coarse: 80 }
        ]
    }
    function test_l_accuracy(data) {
        openRun("v3-mtb")
        showView(data.view)
        var button = Fixture.byName(page.viewPages[data.view], data.flag + "Button")
        compare(button.enabled, true)
        compare(button.checked, true)
        compare(jolModel.getColumnLimit(data.column), data.fine)
        mouseClick(button)
        compare(CppUiLogic[data.flag], false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The whole-run columns arrive when their task is taken over.
        tryVerify(function () { return jolModel.getColumnLimit(data.column) === data.coarse })
        compare(jolModel.getColumnLimit(data.column + 1), data.coarse)
        var c = page.viewPages[data.view].page.histogramChart
        compare(c.series[0].dataSize, data.coarse)
        mouseClick(button)
        compare(CppUiLogic[data.flag], true)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        tryVerify(function () { return jolModel.getColumnLimit(data.column) === data.fine })
    }

    // Each dialog: its legend and a fresh chart, and its zoom steps. A plus step that would
    // bring a limit to 0 or below does nothing; a reset returns to the computed limit (in
    // millimetres too, where a fixed 100 would cut the travel).
    function test_m_dialogs_data() {
        return [
            { tag: "position histogram", view: JolViews.PositionDistView, dialog: "histogramDialog", xs: 5, ys: 0.5,
              xMin: "fixed", yMin: "fixed", unit: SuspTravelUnit.Percent },
            { tag: "position histogram mm", view: JolViews.PositionDistView, dialog: "histogramDialog", xs: 5, ys: 0.5,
              xMin: "fixed", yMin: "fixed", unit: SuspTravelUnit.Millim },
            { tag: "position scatter", view: JolViews.PositionDistView, dialog: "scatterDialog", xs: 5, ys: 5,
              xMin: "fixed", yMin: "fixed", unit: SuspTravelUnit.Percent },
            { tag: "position scatter mm", view: JolViews.PositionDistView, dialog: "scatterDialog", xs: 5, ys: 5,
              xMin: "fixed", yMin: "fixed", unit: SuspTravelUnit.Millim },
            { tag: "velocity histogram", view: JolViews.VelocityDistView, dialog: "histogramDialog", xs: 200, ys: 1,
              xMin: "mirror", yMin: "fixed", unit: SuspTravelUnit.Percent },
            { tag: "velocity scatter", view: JolViews.VelocityDistView, dialog: "scatterDialog", xs: 100, ys: 100,
              xMin: "mirror", yMin: "mirror", unit: SuspTravelUnit.Percent },
            { tag: "position vs velocity", view: JolViews.PosVsVeloView, dialog: "dialog", xs: 10, ys: 200,
              xMin: "fixed", yMin: "shrink", unit: SuspTravelUnit.Percent }
        ]
    }
    function test_m_dialogs(data) {
        openRun("v3-mtb")
        showView(data.view)
        CppUiLogic.suspTravelUnit = data.unit
        // Velocity figures of a brisk ride (the generated ones are gentle), put back after.
        var figures = ["susp1CompressionMax", "susp2CompressionMax", "susp1VelocityMin", "susp1VelocityMax"]
        var kept = figures.map(function (f) { return jolModel[f] })
        jolModel.susp1CompressionMax = 1800
        jolModel.susp2CompressionMax = 2345
        jolModel.susp1VelocityMin = -2100
        jolModel.susp1VelocityMax = 2600
        var dialog = page.viewPages[data.view][data.dialog]
        compare(dialog.chartItem, null)
        dialog.open()
        tryVerify(function () { return dialog.chartItem !== null && dialog.chartItem.chart.width > 0 })
        var c = dialog.chartItem
        compare(c.enabled, true)
        // The tools cover none of the y axis's tick labels: they start inside the plot area.
        var tools = dialog.toolsContainer
        tryVerify(function () { return c.chart.plotArea.x > 0 && tools.width > 0 })
        verify(tools.x >= c.chart.plotArea.x, tools.x + " " + c.chart.plotArea.x)
        verify(tools.x + tools.width <= c.chart.width, tools.x + " " + tools.width)
        var x0 = c.chart.xMax
        var xMin0 = c.chart.xMin
        var y0 = c.axis.axisMax
        var yMin0 = c.axis.axisMin
        verify(x0 > data.xs && y0 > data.ys, x0 + " " + y0)
        function expectX(xMax) {
            compare(c.chart.xMax, xMax)
            compare(c.chart.xMin, data.xMin === "mirror" ? -xMax : xMin0)
            compare(c.chart.dirty, false)
        }
        function expectY(yMax) {
            compare(c.axis.axisMax, yMax)
            compare(c.axis.axisMin, data.yMin === "mirror" ? -yMax : data.yMin === "shrink" ? yMin0 + (y0 - yMax) : yMin0)
            compare(c.chart.dirty, false)
        }
        var zoom = dialog.zoomPanel
        zoom.xZoomPlus()
        expectX(x0 - data.xs)
        zoom.xZoomMinus()
        zoom.xZoomMinus()
        expectX(x0 + data.xs)
        zoom.xZoomReset()
        expectX(x0)
        zoom.yZoomPlus()
        expectY(y0 - data.ys)
        zoom.yZoomMinus()
        zoom.yZoomMinus()
        expectY(y0 + data.ys)
        zoom.yZoomReset()
        expectY(y0)
        shot(dialog, "dialog-" + data.tag.replace(/ /g, "-"))
        // Plus steps stop before a limit reaches 0.
        for (var i = 0; i < 5000 && c.chart.xMax - data.xs > 0; ++i)
            zoom.xZoomPlus()
        var last = c.chart.xMax
        zoom.xZoomPlus()
        compare(c.chart.xMax, last)
        verify(last > 0)
        for (i = 0; i < 5000 && c.axis.axisMax - data.ys > 0; ++i)
            zoom.yZoomPlus()
        last = c.axis.axisMax
        zoom.yZoomPlus()
        compare(c.axis.axisMax, last)
        verify(last > 0)
        dialog.visible = false
        compare(dialog.chartItem, null)
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        for (var f = 0; f < figures.length; ++f)
            jolModel[figures[f]] = kept[f]
    }

    // A double click on a chart (a right one on position versus velocity) opens its dialog.
    function test_n_doubleClickOpens_data() {
        return [
            { tag: "position histogram", view: JolViews.PositionDistView, frame: "histogramFrame", dialog: "histogramDialog", button: Qt.LeftButton },
            { tag: "velocity scatter", view: JolViews.VelocityDistView, frame: "scatterFrame", dialog: "scatterDialog", button: Qt.LeftButton },
            { tag: "position vs velocity", view: JolViews.PosVsVeloView, frame: "frame", dialog: "dialog", button: Qt.RightButton }
        ]
    }
    function test_n_doubleClickOpens(data) {
        openRun("v3-mtb")
        showView(data.view)
        var frame = page.viewPages[data.view].page[data.frame]
        var dialog = page.viewPages[data.view][data.dialog]
        compare(dialog.visible, false)
        verify(TestSupport.rendered(window.contentItem))
        mouseDoubleClickSequence(frame, frame.width / 2, frame.height / 2, data.button)
        tryCompare(dialog, "visible", true)
        dialog.visible = false
    }

    // The pressure view on a run with pressure channels: the four series over 0 to 10 bar.
    function test_o_pressureView() {
        openRun("calderun")
        showView(JolViews.PressureDistView)
        var c = pressurePage().page.chart
        compare(c.series.slice(0, 4).map(function (s) { return s.yColumn }),
                [DataFields.PressureDistribution1, DataFields.PressureDistribution2,
                 DataFields.PressureDistribution1_Selection, DataFields.PressureDistribution2_Selection])
        tryVerify(function () { return c.series[0].visible && c.series[1].visible && !c.series[2].visible })
        compare(c.series[0].dataSize, 100)
        verify(c.series[0].maxValue > 0)
        compare(c.axis.axisMax, Math.ceil(Math.max(4, c.series[0].maxValue, c.series[1].maxValue)))
        UiLogic.pressureDistChartType = JolChartItem.LineSeries
        compare(c.series[0].chartType, JolChartItem.LineSeries)
        UiLogic.pressureDistChartType = JolChartItem.AreaSeries
    }

    // The configurations a chart answers: the histograms those of the travel choices and their
    // own hide-zero name, the scatters any, position versus velocity none (it repaints on the
    // selection and update cycles only).
    function test_p_configurationNames_data() {
        return [
            { tag: "position histogram, own hide-zero", file: "PositionDistribution/Chart_PositionView", model: "posDistView", name: "hide_zero_position", dirty: true },
            { tag: "position histogram, travel", file: "PositionDistribution/Chart_PositionView", model: "posDistView", name: "travel", dirty: true },
            { tag: "position histogram, velocity's hide-zero", file: "PositionDistribution/Chart_PositionView", model: "posDistView", name: "hide_zero_velocity", dirty: false },
            { tag: "velocity histogram, own hide-zero", file: "VelocityDistribution/Chart_VelocityView", model: "veloDistView", name: "hide_zero_velocity", dirty: true },
            { tag: "velocity histogram, leverage", file: "VelocityDistribution/Chart_VelocityView", model: "veloDistView", name: "leverage", dirty: true },
            { tag: "velocity histogram, position's hide-zero", file: "VelocityDistribution/Chart_VelocityView", model: "veloDistView", name: "hide_zero_position", dirty: false },
            { tag: "pressure, suspension", file: "PressureDistribution/Chart_PressureDistributionView", model: "pressDistView", name: "suspension", dirty: true },
            { tag: "pressure, other", file: "PressureDistribution/Chart_PressureDistributionView", model: "pressDistView", name: "other", dirty: false },
            { tag: "travel scatter, any", file: "PositionDistribution/Chart_DistributionView", model: "posDistView", name: "other", dirty: true },
            { tag: "velocity scatter, any", file: "VelocityDistribution/Chart_VelocityScatteredView", model: "veloDistView", name: "other", dirty: true },
            { tag: "position vs velocity", file: "PositionVsVelocity/Chart_PositionVsVelocity", model: "posVsVeloView", name: "suspension", dirty: false }
        ]
    }
    function test_p_configurationNames(data) {
        var component = Qt.createComponent(viewsFolder + data.file + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        var c = component.createObject(window.contentItem, { width: 600, height: 300, z: 100 })
        verify(c)
        c.renderJolChart()
        compare(c.chart.dirty, false)
        JolSM[data.model].configureCharts(data.name)
        compare(c.chart.dirty, data.dirty)
        JolSM[data.model].updateCharts(data.name)
        compare(c.chart.dirty, false)
        c.destroy()
    }

    // A report page sets the travel choice of its own: the charts follow it, not the side bar's.
    function test_q_reportTravelChoice() {
        openRun("v3-mtb")
        var component = Qt.createComponent(viewsFolder + "PositionDistribution/Chart_PositionView.qml")
        var c = component.createObject(window.contentItem, { width: 600, height: 300, z: 100, enabled: false,
                                                             suspTravelType: SuspTravelType.Wheel,
                                                             suspTravelUnit: SuspTravelUnit.Millim })
        compare(CppUiLogic.suspTravelUnit, SuspTravelUnit.Percent)
        compare(c.chart.xMax, jolNotesData.suspWheelSection[1].wheelTravel)
        compare(c.chart.xLabel, "Wheel travel (mm)")
        c.renderJolChart()
        compare(c.series[0].dataSize, jolModel.getColumnLimit(DataFields.PositionDistribution_xAxis))
        c.destroy()
    }

    // Opens a generated ride of these options (once: a later call with the same keeps it).
    function openRide(options) {
        var key = JSON.stringify(options)
        if (openKind === key && Jol.run.mainData.isOpen)
            return
        var folder = TestSupport.makeFolder("distribution rides " + Object.keys(options).join(" "))
        var path = TestSupport.writeRide(folder, "Ride-" + Object.keys(options).length, options)
        verify(path !== "", key)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        openKind = key
    }

    // The selection from..to of the whole run (the selection manager takes ratios of the window
    // shown, so the whole run is shown first).
    function selectRatios(from, to) {
        SelecMgr.resetData()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        SelecMgr.selectionFrom = from
        SelecMgr.selectionTo = to
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Every distribution shows all it counted, over the whole run and over a selection around
    // the sample furthest out: a car faster than 80 km/h (speed), a ride whose bottom-outs go
    // past the notes' travel (position, in % and in mm) and a rear wheel faster than 4000 mm/s
    // (velocity). Every sample of the range lies in a bin, the bars add up to 100 (less one hit
    // for the velocity, whose hits start at 1) and the bars with data lie inside both axes.
    function test_r_allCounted_data() {
        var car = { kind: "v3-car", seconds: 40, pace: 1.4, rate: 500 }
        var deep = { seconds: 90, overTravel: 0.3, rate: 500, pace: 1.5 }
        return [
            { tag: "car speed, whole run", ride: car, chart: "speed", column: "GpsSpeed", nominal: 80,
              selection: false },
            { tag: "car speed, selection", ride: car, chart: "speed", column: "GpsSpeed", nominal: 80,
              selection: true },
            { tag: "travel over 100 %, whole run", ride: deep, chart: "position", column: "Suspension1",
              unit: SuspTravelUnit.Percent, nominal: 100, selection: false },
            { tag: "travel over 100 %, selection", ride: deep, chart: "position", column: "Suspension1",
              unit: SuspTravelUnit.Percent, nominal: 100, selection: true },
            { tag: "travel past the notes' mm, selection", ride: deep, chart: "position", column: "Suspension1_mm",
              unit: SuspTravelUnit.Millim, nominal: 160, selection: true },
            { tag: "fork over 4000 mm/s, whole run", ride: deep, chart: "velocity", column: "SuspensionVelocity1",
              nominal: 4000, selection: false },
            { tag: "rear wheel over 4000 mm/s, selection", ride: deep, chart: "velocity",
              column: "SuspensionVelocity2_Wheel", type: SuspTravelType.Wheel, nominal: 4000, selection: true }
        ]
    }
    function test_r_allCounted(data) {
        openRide(data.ride)
        CppUiLogic.suspTravelType = data.type !== undefined ? data.type : SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = data.unit !== undefined ? data.unit : SuspTravelUnit.Percent
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending && !jolModel.distributionsPending })
        var column = DataFields[data.column]
        // The GPS speed is counted whole (its time base is thinned out for the map).
        var timeColumn = data.chart === "velocity" ? DataFields.SuspensionTimeVelocity
                       : data.chart === "speed" ? column : DataFields.SuspensionTime
        var n = Math.min(jolModel.getColumnLimit(timeColumn), jolModel.getColumnLimit(column))
        var all = TestSupport.columnValues(jolModel, column, 0, n)
        // The sample furthest out of the run, and a selection around it.
        var far = 0
        for (var k = 1; k < n; ++k) {
            if (Math.abs(all[k]) > Math.abs(all[far]))
                far = k
        }
        verify(Math.abs(all[far]) > data.nominal, "the ride goes past " + data.nominal + ": " + all[far])
        var from = data.selection ? Math.max(0, far / n - 0.2) : 0
        var to = data.selection ? Math.min(1, far / n + 0.1) : 1
        selectRatios(from, to)

        var view = { speed: JolViews.BrakesSpeedDistView, position: JolViews.PositionDistView,
                     velocity: JolViews.VelocityDistView }[data.chart]
        showView(view)
        var chart = data.chart === "speed" ? Fixture.byName(page.viewPages[view], "speedDistChart")
                                           : page.viewPages[view].page.histogramChart
        var series
        if (data.chart === "speed") {
            UiLogic.sDistGpsChecked = true
            series = chart.series[2]
        } else {
            var prefix = data.chart === "position" ? "pDist" : "vDist"
            setFlags(prefix, false, false)
            var shown = data.column.indexOf("2") >= 0 ? 2 : 1
            UiLogic[prefix + "Susp" + shown + (data.selection ? "SelecChecked" : "Checked")] = true
            series = chart.series[shown - 1 + (data.selection ? 4 : 0)]
        }
        tryVerify(function () { return series.visible })
        chart.renderJolChart()

        // The samples the histogram counts: the speed's are the whole run's in every case.
        var first = data.selection && data.chart !== "speed" ? Math.trunc(n * from) : 0
        var last = data.selection && data.chart !== "speed" ? Math.trunc(n * to) : n
        var bars = TestSupport.columnValues(jolModel, series.yColumn, 0, jolModel.getColumnLimit(series.yColumn))
        var xs = TestSupport.columnValues(jolModel, series.xColumn, 0, jolModel.getColumnLimit(series.xColumn))
        compare(bars.length, xs.length)
        var width = xs[1] - xs[0]
        var origin = xs[0] - (data.chart === "velocity" ? 25 : 0)
        var bins = xs.length
        var outside = []
        var hits = 0
        for (k = first; k < last; ++k) {
            var v = all[k]
            if (!isFinite(v))
                continue
            var j = Math.floor((v - origin) / width)
            var inBins = 0
            for (var b = Math.max(0, j - 1); b <= Math.min(bins - 1, j + 1); ++b) {
                if (origin + b * width <= v && v <= origin + (b + 1) * width)
                    ++inBins
            }
            if (inBins === 0)
                outside.push(v)
            hits += inBins
        }
        verify(hits > 0)
        compare(outside.length, 0, outside.length + " samples in no bin, such as " + outside.slice(0, 3))
        var sum = 0
        var top = 0
        // Where the bars with data begin and end, each drawn up to the next bin's x.
        var start = NaN
        var end = NaN
        for (b = 0; b < bins; ++b) {
            sum += bars[b]
            top = Math.max(top, bars[b])
            if (bars[b] !== 0) {
                if (!isFinite(start))
                    start = xs[b]
                end = xs[b] + width
            }
        }
        // The velocity's hit count starts at 1.
        var expectedSum = data.chart === "velocity" ? 100 * hits / (hits + 1) : 100
        verify(Math.abs(sum - expectedSum) < 1e-9, "the bars add up to " + sum + ", not " + expectedSum)
        verify(top <= chart.axis.axisMax, "highest bar " + top + " above the axis' " + chart.axis.axisMax)
        verify(start >= chart.chart.xMin && end <= chart.chart.xMax,
               "bars from " + start + " to " + end + " outside the x axis " + chart.chart.xMin + " .. " + chart.chart.xMax)

        setFlags("pDist", true, false)
        setFlags("vDist", true, false)
        UiLogic.pDistSusp3Checked = UiLogic.pDistSusp4Checked = false
        UiLogic.vDistSusp3Checked = UiLogic.vDistSusp4Checked = false
        SelecMgr.resetData()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }
}
