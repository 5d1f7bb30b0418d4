import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The IMU charts view of the real main window on generated runs: the 72 series of each chart
// (names, columns, axes, colours, which one is drawn), the x ranges by travel type and unit,
// the axes and the blank left axis, the dialogs' zoom steps and their guards, picking, the
// debounced repaint, synchronisation and the reactions to the state machine.
TestCase {
    id: testCase
    name: "ImuCharts"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    readonly property var channels: [
        { key: "imuX", column: "InternalAccX", flag: "ImuAccXChecked", axis: "accAxis", role: "internalAccX" },
        { key: "imuY", column: "InternalAccY", flag: "ImuAccYChecked", axis: "accAxis", role: "internalAccY" },
        { key: "imuZ", column: "InternalAccZ", flag: "ImuAccZChecked", axis: "accAxis", role: "internalAccZ" },
        { key: "imuGyroX", column: "InternalGyroX", flag: "ImuGyroXChecked", axis: "gyroAxis", role: "internalGyroX" },
        { key: "imuGyroY", column: "InternalGyroY", flag: "ImuGyroYChecked", axis: "gyroAxis", role: "internalGyroY" },
        { key: "imuGyroZ", column: "InternalGyroZ", flag: "ImuGyroZChecked", axis: "gyroAxis", role: "internalGyroZ" },
        { key: "externalAcc1", column: "ExternalAcc1_100g", flag: "ExternalAcc1Checked", axis: "extAxis", role: "externalAcc1_100g" },
        { key: "externalAcc2", column: "ExternalAcc2_100g", flag: "ExternalAcc2Checked", axis: "extAxis", role: "externalAcc2_100g" },
        { key: "externalAcc3", column: "ExternalAcc3_100g", flag: "ExternalAcc3Checked", axis: "extAxis", role: "externalAcc3_100g" }
    ]
    readonly property var flagSuffixes: ["ImuSusp1Checked", "ImuSusp2Checked", "ImuAccXChecked", "ImuAccYChecked",
        "ImuAccZChecked", "ImuGyroXChecked", "ImuGyroYChecked", "ImuGyroZChecked", "ExternalAcc1Checked",
        "ExternalAcc2Checked", "ExternalAcc3Checked"]
    property string runKind: ""

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: repaintSpy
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
        sideBar = Fixture.byName(page, "sideBar")
        view = Fixture.byName(page, "imuChartsView")
        verify(view)
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.runType = "MTB"
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        resetFlags()
        JolSettings.custom_internalImu_enabled = false
        JolSettings.custom_externalAcc1Axis_100g_enabled = false
        SelecMgr.selectionFromAxis = 0
        SelecMgr.selectionToAxis = 1
    }

    // The flags as the application starts with them.
    function resetFlags() {
        ["p", "v"].forEach(function (p) {
            flagSuffixes.forEach(function (s) { UiLogic[p + s] = false })
            UiLogic[p + "ImuSusp1Checked"] = true
            UiLogic[p + "ImuSusp2Checked"] = true
            UiLogic[p + "ImuAccYChecked"] = true
            UiLogic[p + "ImuChartType"] = JolChartItem.ScatteredPoints
            UiLogic[p + "ImuSyncSelec"] = false
        })
    }
    function setOnly(prefix, suffixes) {
        flagSuffixes.forEach(function (s) { UiLogic[prefix + s] = suffixes.indexOf(s) >= 0 })
    }

    function position() { return view.positionView.chartComponent }
    function velocity() { return view.velocityView.chartComponent }
    function chartOf(prefix) { return prefix === "p" ? position() : velocity() }
    function dialogOf(prefix) { return prefix === "p" ? view.positionView.dialog : view.velocityView.dialog }

    function showView(tab) {
        var button = sideBar.viewButton(JolViews.ImuChartsView)
        verify(button.visible && button.enabled)
        // As the side bar's own click does (the button may lie below the bar's fold).
        button.checked = true
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        view.tabBar.currentIndex = tab
        tryVerify(function () { return (tab === 0 ? position() : velocity()).visible })
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    function openRun(kind) {
        if (runKind === kind)
            return
        var folder = TestSupport.makeFolder("imu runs")
        var path = TestSupport.writeRun(folder, "Imu-" + kind, kind, 20000)
        verify(path !== "", kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        runKind = kind
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function drawnNames(c) {
        return c.drawnSeries.map(function (s) { return s.objectName })
    }
    // The visibility bindings are delayed: they apply once the event queue is through.
    function compareDrawn(c, expected) {
        tryVerify(function () { return JSON.stringify(drawnNames(c)) === JSON.stringify(expected) })
        compare(drawnNames(c), expected)
    }
    // Row `row` of a run model column.
    function columnValue(column, row) {
        var reader = Qt.createQmlObject("import JolTypes 1.0; JolChartItem {}", testCase)
        reader.model = Jol.run.mainData.model
        reader.yColumn = column
        var value = reader.getValueAt(row)
        reader.destroy()
        return value
    }

    function shot(target, name) {
        waitForRendering(target.contentItem)
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(target, path), path)
    }

    // One row per series of each chart: name, columns, axis and colour, as the view's
    // documents must build them.
    // A dialog never opened holds no chart nor its 72 series, through the view's cycles too;
    // opened, its chart is made with the tab chart's figures and drawn, and it stays, zoom and
    // all, when the dialog is closed and opened again.
    function test_0_dialogChartMadeWhenOpened_data() {
        return [{ tag: "position", prefix: "p", tab: 0 }, { tag: "velocity", prefix: "v", tab: 1 }]
    }

    function test_0_dialogChartMadeWhenOpened(data) {
        openRun("v3-mtb")
        showView(data.tab)
        var dialog = dialogOf(data.prefix)
        compare(dialog.chartComponent, null)
        SelecMgr.selectionFromAxis = 0.25
        SelecMgr.selectionToAxis = 0.5
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(dialog.chartComponent, null)

        dialog.open()
        try {
            tryVerify(function () { return dialog.chartComponent !== null && !dialog.chartComponent.chart.dirty })
            var made = dialog.chartComponent
            var figures = function (c) {
                return c.drawnSeries.map(function (s) {
                    return [s.objectName, s.visible, s.dataSize, s.selectedRangeStart, s.selectedRangeEnd,
                            s.avgValueInRange, s.maxValueInRange]
                })
            }
            var tab = figures(chartOf(data.prefix))
            verify(tab.length > 0 && tab.every(function (f) { return f[1] && f[2] > 0 }), JSON.stringify(tab))
            compare(figures(made), tab)
            compare([made.chart.xMin, made.chart.xMax], [chartOf(data.prefix).chart.xMin, chartOf(data.prefix).chart.xMax])

            dialog.zoomPanel.yZoomPlus()
            var zoomed = made.accAxis.axisMin
            verify(zoomed > chartOf(data.prefix).accAxis.axisMin)
            waitForRendering(dialog.contentItem)
            dialog.close()
            dialog.open()
            compare(dialog.chartComponent, made)
            compare(made.accAxis.axisMin, zoomed)
            dialog.zoomPanel.yZoomReset()
            waitForRendering(dialog.contentItem)
        } finally {
            dialog.close()
            SelecMgr.resetData()
            tryCompare(SelecMgr, "_figuresPending", false)
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            // The tests that follow find the view as the window starts: not shown, on the
            // position tab.
            view.tabBar.currentIndex = 0
            sideBar.viewButton(JolViews.StackView).checked = true
            tryVerify(function () { return !view.visible && !page.viewStack.busy })
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        }
    }

    function test_1_seriesTable_data() {
        var variants = [
            { key: "susPercentage", position: "", velocity: "" },
            { key: "susMm", position: "_mm", velocity: "" },
            { key: "wheelPercentage", position: "_Wheel", velocity: "_Wheel" },
            { key: "wheelMm", position: "_Wheel_mm", velocity: "_Wheel" }
        ]
        var rows = []
        for (var c = 0; c < channels.length; ++c) {
            for (var s = 1; s <= 2; ++s) {
                for (var v = 0; v < 4; ++v) {
                    var ch = channels[c]
                    var internal = ch.axis !== "extAxis"
                    rows.push({ tag: ch.key + s + variants[v].key, index: rows.length, channel: ch, susp: s,
                                positionName: ch.key + "ChartsScatteredSusp" + s + "PositionItem_" + variants[v].key,
                                velocityName: ch.key + "ChartsScatteredSusp" + s + "VelocityItem_" + variants[v].key,
                                positionX: "Suspension" + s + variants[v].position,
                                velocityX: "SuspensionVelocity" + s + variants[v].velocity,
                                positionRole: (s === 2 ? "comp_" : "") + ch.role + "_t",
                                velocityRole: internal ? "susp" + s + "_t" : (s === 2 ? "comp_" : "") + ch.role + "_t" })
                }
            }
        }
        return rows
    }

    function test_1_seriesTable(data) {
        var p = position()
        var v = velocity()
        compare(p.seriesInstantiator.count, 72)
        compare(v.seriesInstantiator.count, 72)
        var ps = p.seriesNamed(data.positionName)
        var vs = v.seriesNamed(data.velocityName)
        verify(ps, data.positionName)
        verify(vs, data.velocityName)
        compare(ps.xColumn, DataFields[data.positionX])
        compare(vs.xColumn, DataFields[data.velocityX])
        compare(ps.yColumn, DataFields[data.channel.column])
        compare(vs.yColumn, DataFields[data.channel.column])
        compare(ps.axis, p[data.channel.axis])
        compare(vs.axis, v[data.channel.axis])
        verify(Qt.colorEqual(ps.chartColor, Palette[data.positionRole]), data.positionRole)
        verify(Qt.colorEqual(vs.chartColor, Palette[data.velocityRole]), data.velocityRole)
        compare(ps.model, Jol.run.mainData.model)
        // Each series is a child the chart paints.
        compare(ps.parent, p.chart)
        compare(vs.parent, v.chart)
    }

    // Exactly one variant per channel and suspension is drawn: the flags, the travel type and
    // the unit all match.
    function test_2_drawnVariant_data() {
        return [
            { tag: "suspension %", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, variant: "susPercentage" },
            { tag: "suspension mm", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, variant: "susMm" },
            { tag: "wheel %", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, variant: "wheelPercentage" },
            { tag: "wheel mm", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, variant: "wheelMm" }
        ]
    }

    function test_2_drawnVariant(data) {
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        // The initial flags: internal Y against both suspensions.
        compareDrawn(position(), ["imuYChartsScatteredSusp1PositionItem_" + data.variant,
                                  "imuYChartsScatteredSusp2PositionItem_" + data.variant])
        compareDrawn(velocity(), ["imuYChartsScatteredSusp1VelocityItem_" + data.variant,
                                  "imuYChartsScatteredSusp2VelocityItem_" + data.variant])
        // One suspension, two channels.
        setOnly("p", ["ImuSusp2Checked", "ImuAccXChecked", "ExternalAcc3Checked"])
        compareDrawn(position(), ["imuXChartsScatteredSusp2PositionItem_" + data.variant,
                                  "externalAcc3ChartsScatteredSusp2PositionItem_" + data.variant])
        // A channel without a suspension draws nothing.
        setOnly("p", ["ImuAccXChecked"])
        compareDrawn(position(), [])
    }

    // The initial flags on a run: internal Y against both travels, as a scatter in two colours,
    // on the acceleration axis of ±16 g; the velocity chart alike.
    function test_3_initialView() {
        openRun("v3-mtb")
        showView(0)
        var p = position()
        var drawn = p.drawnSeries
        compare(drawn.length, 2)
        verify(Qt.colorEqual(drawn[0].chartColor, Palette.internalAccY_t))
        verify(Qt.colorEqual(drawn[1].chartColor, Palette.comp_internalAccY_t))
        compare(drawn[0].chartType, JolChartItem.ScatteredPoints)
        verify(drawn[0].dataSize > 0)
        // The generated series are the chart's own: a layout pass computes their figures.
        drawn.forEach(function (s) { s.avgValueInRange = NaN; verify(s.visible) })
        p.chart.dirty = true
        p.chart.updateChart(true)
        drawn.forEach(function (s) { verify(!isNaN(s.avgValueInRange), s.objectName) })
        compare(p.chart.dirty, false)
        compare(p.chart.xMin, 0)
        compare(p.chart.xMax, 100)
        compare(p.chart.xLabel, "Fork/Shock position (%)")
        verify(p.accAxis.visible && !p.gyroAxis.visible && !p.extAxis.visible && !p.blankAxis.visible)
        compare(p.accAxis.axisMin, -16)
        compare(p.accAxis.axisMax, 16)
        compare(p.accAxis.label, "Acceleration (g)")
        // The horizontal origin line from the chart's own table.
        compare(p.originModel.rowCount, 4)
        compare(p.originItem.dataSize, 2)
        verify(p.originItem.visible)
        verify(!p.verticalOriginItem.visible)
        shot(window, "imu-position-" + runKind)

        showView(1)
        var v = velocity()
        compare(v.drawnSeries.length, 2)
        verify(Qt.colorEqual(v.drawnSeries[0].chartColor, Palette.susp1_t))
        verify(Qt.colorEqual(v.drawnSeries[1].chartColor, Palette.susp2_t))
        compare(v.chart.dirty, false)
        verify(v.verticalOriginItem.visible)
        compare(v.verticalOriginItem.selectedRangeStart, 2)
        compare(v.verticalOriginItem.dataSize, 4)
        compare(v.chart.xLabel, "Susp1/Susp2 velocity (mm/s)")
        shot(window, "imu-velocity-" + runKind)
    }

    // Velocity x range: the extreme velocities of the suspensions, each to the nearest 100,
    // with labels at multiples of 500.
    function test_4_velocityRange_data() {
        return [
            { tag: "both ways", mins: [-1249, -2449, 0, 0], maxs: [1351, 851, 0, 0], min: -2400, max: 1400 },
            { tag: "suspension 4", mins: [-120, -80, 0, -3051], maxs: [149, 99, 0, 4960], min: -3100, max: 5000 },
            { tag: "still", mins: [0, 0, 0, 0], maxs: [0, 0, 0, 0], min: 0, max: 0 }
        ]
    }

    function test_4_velocityRange(data) {
        var model = Jol.run.mainData.model
        var kept = []
        for (var k = 1; k <= 4; ++k) {
            kept.push([model["susp" + k + "VelocityMin"], model["susp" + k + "VelocityMax"]])
            model["susp" + k + "VelocityMin"] = data.mins[k - 1]
            model["susp" + k + "VelocityMax"] = data.maxs[k - 1]
        }
        var v = velocity()
        compare(v.chart.xMin, data.min)
        compare(v.chart.xMax, data.max)
        compare(v.chart.tickMultipleOf, 500)
        compare(v.chart.decimalNumbers, 0)
        for (k = 1; k <= 4; ++k) {
            model["susp" + k + "VelocityMin"] = kept[k - 1][0]
            model["susp" + k + "VelocityMax"] = kept[k - 1][1]
        }
    }

    // The velocity chart's acceleration axis ignores the wheel zoom, its other axes follow;
    // every axis of the position chart follows.
    function test_4_wheelZoomScale() {
        var v = velocity()
        v.chart.zoomLevel = 0.5
        compare(v.accAxis.axisMin, -16)
        compare(v.gyroAxis.axisMin, -125)
        compare(v.extAxis.axisMin, -50)
        v.chart.zoomLevel = 1
        var p = position()
        p.chart.zoomLevel = 0.5
        compare(p.accAxis.axisMin, -8)
        compare(p.accAxis.axisMax, 8)
        compare(p.gyroAxis.axisMax, 125)
        compare(p.extAxis.axisMax, 50)
        p.chart.zoomLevel = 1
    }

    // The position chart's x range by travel type and unit, from the notes' sections.
    function test_5_positionRange_data() {
        return [
            { tag: "percent", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, s0: [120, 999], s1: [60, 150], max: 100, label: "Fork/Shock position (%)" },
            { tag: "wheel percent", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, s0: [120, 999], s1: [60, 150], max: 100, label: "Front/Rear wheel position (%)" },
            { tag: "suspension mm, fork", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, s0: [120, 999], s1: [60, 150], max: 120, label: "Fork/Shock position (mm)" },
            { tag: "suspension mm, shock", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, s0: [120, 999], s1: [130, 150], max: 130, label: "Fork/Shock position (mm)" },
            { tag: "wheel mm, rear wheel", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, s0: [120, 999], s1: [60, 150], max: 150, label: "Front/Rear wheel position (mm)" },
            { tag: "wheel mm, fork", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, s0: [160, 999], s1: [60, 150], max: 160, label: "Front/Rear wheel position (mm)" },
            { tag: "zero travels", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, s0: [0, 0], s1: [0, 0], max: 0, label: "Fork/Shock position (mm)" }
        ]
    }

    function test_5_positionRange(data) {
        openRun("v3-mtb")
        showView(0)
        var sections = Jol.run.mainData.notes.notesData.suspWheelSection
        var kept = [[sections[0].suspTravel, sections[0].wheelTravel], [sections[1].suspTravel, sections[1].wheelTravel]]
        sections[0].suspTravel = data.s0[0]
        sections[0].wheelTravel = data.s0[1]
        sections[1].suspTravel = data.s1[0]
        sections[1].wheelTravel = data.s1[1]
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        var p = position()
        compare(p.chart.xMin, 0)
        compare(p.chart.xMax, data.max)
        compare(p.chart.xLabel, data.label)
        // A repaint over the range, even an empty one, draws without complaint.
        p.repaint()
        compare(p.chart.dirty, false)
        sections[0].suspTravel = kept[0][0]
        sections[0].wheelTravel = kept[0][1]
        sections[1].suspTravel = kept[1][0]
        sections[1].wheelTravel = kept[1][1]
    }

    // The left axes by flags: the blank one keeps the position chart's left margin when only
    // right-hand axes are shown; the velocity chart then has no left axis at all.
    function test_6_axesByFlags_data() {
        return [
            { tag: "accelerometer", flags: ["ImuAccYChecked"], p: [false, true, false, false], v: [true, true, false, false] },
            { tag: "gyroscope only", flags: ["ImuGyroXChecked", "ImuGyroZChecked"], p: [true, false, false, true], v: [false, false, false, true] },
            { tag: "external only", flags: ["ExternalAcc2Checked"], p: [false, false, true, false], v: [true, false, true, false] },
            { tag: "all three", flags: ["ImuAccZChecked", "ImuGyroYChecked", "ExternalAcc1Checked"], p: [false, true, true, true], v: [true, true, true, true] },
            { tag: "none", flags: [], p: [true, false, false, false], v: [false, false, false, false] }
        ]
    }

    function test_6_axesByFlags(data) {
        ["p", "v"].forEach(function (prefix, tab) {
            showView(tab)
            setOnly(prefix, ["ImuSusp1Checked"].concat(data.flags))
            var c = chartOf(prefix)
            compare([c.blankAxis.visible, c.accAxis.visible, c.extAxis.visible, c.gyroAxis.visible], data[prefix], prefix)
            // Laid out: without a left axis there is no left margin; the blank axis keeps one.
            c.repaint()
            var left = data[prefix][0] || data[prefix][1] || data[prefix][2]
            compare(c.chart.plotArea.x > 0, left, prefix + " " + c.chart.plotArea + " " + c.chart.visible + " " + c.chart.width + " " + c.chart.dirty)
        })
        var p = position()
        compare(p.blankAxis.axisMin, 0)
        compare(p.blankAxis.axisMax, 0)
        compare(p.blankAxis.tickCount, 0)
        compare(p.blankAxis.label, "")
    }

    // The position dialog's y steps: three axes together, refused once the acceleration axis
    // stands at 1 g; the external axis never turns upside down. Then x steps of 10 and resets.
    function test_7_positionDialog() {
        openRun("v3-mtb")
        showView(0)
        setOnly("p", ["ImuSusp1Checked", "ImuSusp2Checked", "ImuAccYChecked", "ImuGyroXChecked", "ExternalAcc1Checked"])
        var dialog = dialogOf("p")
        position().openInFullTool.clicked()
        tryVerify(function () { return dialog.visible })
        var c = dialog.chartComponent
        compare(c.inDialog, true)
        compare(c.interactor.zoomEnabled, false)
        verify(c.syncTool.visible)
        verify(!c.openInFullTool.visible)
        tryCompare(c.chart, "dirty", false)
        for (var step = 1; step <= 15; ++step) {
            dialog.zoomPanel.yZoomPlus()
            compare(c.accAxis.axisMin, -16 + step)
            compare(c.accAxis.axisMax, 16 - step)
            compare(c.gyroAxis.axisMin, -250 + 12 * step)
            verify(c.extAxis.axisMin < c.extAxis.axisMax, "step " + step)
        }
        compare(c.gyroAxis.axisMax, 70)
        compare(c.extAxis.axisMin, -4)
        compare(c.extAxis.axisMax, 4)
        // Ticks of 0.5 g are labelled with a decimal; whole-number ticks without.
        compare(c.accAxis.decimalNumbers, 1)
        compare(c.gyroAxis.decimalNumbers, 0)
        compare(c.extAxis.decimalNumbers, 0)
        dialog.zoomPanel.yZoomPlus()
        compare(c.accAxis.axisMax, 1)
        compare(c.gyroAxis.axisMax, 70)
        compare(c.chart.dirty, false)
        shot(dialog, "imu-position-dialog-zoomed")
        // The tab's chart kept its own scale.
        compare(position().accAxis.axisMax, 16)
        dialog.zoomPanel.yZoomMinus()
        compare(c.accAxis.axisMin, -2)
        compare(c.extAxis.axisMin, -16)
        dialog.zoomPanel.yZoomReset()
        compare([c.accAxis.axisMin, c.gyroAxis.axisMin, c.extAxis.axisMin], [-16, -250, -100])
        compare([c.accAxis.axisMax, c.gyroAxis.axisMax, c.extAxis.axisMax], [16, 250, 100])
        compare(c.accAxis.decimalNumbers, 0)

        for (step = 1; step <= 9; ++step) {
            dialog.zoomPanel.xZoomPlus()
            compare(c.chart.xMax, 100 - 10 * step)
        }
        dialog.zoomPanel.xZoomPlus()
        compare(c.chart.xMax, 10)
        dialog.zoomPanel.xZoomMinus()
        compare(c.chart.xMax, 20)
        // A zoomed limit no longer follows the unit; the reset takes the current range.
        var sections = Jol.run.mainData.notes.notesData.suspWheelSection
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        compare(c.chart.xMax, 20)
        dialog.zoomPanel.xZoomReset()
        compare(c.chart.xMax, Math.max(sections[0].suspTravel, sections[1].suspTravel))
        shot(dialog, "imu-position-dialog")
        dialog.close()
    }

    // Under a custom scale the acceleration maximum stays, so only the minimum moves, and it
    // stops below the maximum.
    function test_8_customScaleGuard() {
        showView(0)
        JolSettings.internalImu_min = -5
        JolSettings.internalImu_max = 4
        JolSettings.custom_internalImu_enabled = true
        var dialog = dialogOf("p")
        dialog.open()
        var c = dialog.chartComponent
        dialog.zoomPanel.yZoomReset()
        compare(c.accAxis.axisMin, -5)
        compare(c.accAxis.axisMax, 4)
        for (var i = 0; i < 20; ++i)
            dialog.zoomPanel.yZoomPlus()
        compare(c.accAxis.axisMin, 3)
        compare(c.accAxis.axisMax, 4)
        verify(c.extAxis.axisMin < c.extAxis.axisMax)
        JolSettings.custom_internalImu_enabled = false
        dialog.zoomPanel.yZoomReset()
        compare(c.accAxis.axisMin, -16)
        compare(c.accAxis.axisMax, 16)
        dialog.close()
    }

    // The velocity dialog: x steps of a tenth of each end, y steps on the acceleration axis.
    function test_9_velocityDialog() {
        openRun("v3-mtb")
        showView(1)
        var dialog = dialogOf("v")
        velocity().openInFull()
        tryVerify(function () { return dialog.visible })
        var c = dialog.chartComponent
        var model = Jol.run.mainData.model
        var kept = [model.susp1VelocityMin, model.susp1VelocityMax]
        model.susp1VelocityMin = -1530
        model.susp1VelocityMax = 2470
        var lo = c.xMinVal
        var hi = c.xMaxVal
        compare([lo, hi], [-1500, 2500])
        dialog.zoomPanel.xZoomReset()
        dialog.zoomPanel.xZoomPlus()
        fuzzyCompare(c.chart.xMax, 0.9 * hi, 1e-9)
        fuzzyCompare(c.chart.xMin, 0.9 * lo, 1e-9)
        for (var i = 0; i < 20; ++i)
            dialog.zoomPanel.xZoomPlus()
        verify(c.chart.xMax > 0, "x zoom stops before the range closes")
        fuzzyCompare(c.chart.xMax, 0.1 * hi, 1e-6)
        dialog.zoomPanel.xZoomMinus()
        fuzzyCompare(c.chart.xMax, 0.2 * hi, 1e-6)
        dialog.zoomPanel.xZoomReset()
        compare(c.chart.xMin, lo)
        compare(c.chart.xMax, hi)
        for (i = 0; i < 20; ++i)
            dialog.zoomPanel.yZoomPlus()
        compare(c.accAxis.axisMin, -1)
        compare(c.accAxis.axisMax, 1)
        compare(c.gyroAxis.axisMin, -250)
        dialog.zoomPanel.yZoomReset()
        compare(c.accAxis.axisMin, -16)
        shot(dialog, "imu-velocity-dialog")
        dialog.close()
        model.susp1VelocityMin = kept[0]
        model.susp1VelocityMax = kept[1]
    }

    // A click picks the nearest drawn point of the listed series: the position chart lists
    // neither external accelerometer 2 nor 3, the velocity chart lists every series.
    function test_a_picking() {
        var p = position()
        var v = velocity()
        compare(p.pickableSeries.length, 56)
        compare(v.pickableSeries.length, 72)
        var pickedNames = p.pickableSeries.map(function (s) { return s.objectName })
        compare(pickedNames.filter(function (n) { return n.indexOf("externalAcc2") === 0 || n.indexOf("externalAcc3") === 0 }), [])
        compare(pickedNames.filter(function (n) { return n.indexOf("externalAcc1") === 0 }).length, 8)

        openRun("v3-mtb")
        showView(0)
        // A drawn point of internal Y on suspension 1, clicked where it is painted.
        setOnly("p", ["ImuSusp1Checked", "ImuAccYChecked"])
        compareDrawn(p, ["imuYChartsScatteredSusp1PositionItem_susPercentage"])
        p.repaint()
        var s = p.drawnSeries[0]
        var it = p.interactor
        // A row whose point lies inside the plot.
        var px = -1
        var py = -1
        for (var row = 0; row < s.dataSize && !(px > 0 && px < it.width && py > 0 && py < it.height); ++row) {
            var x = columnValue(s.xColumn, row)
            var y = s.getValueAt(row)
            px = (x - p.chart.xMin) / (p.chart.xMax - p.chart.xMin) * it.width
            py = (1 - (y - p.accAxis.axisMin) / (p.accAxis.axisMax - p.accAxis.axisMin)) * it.height
        }
        verify(row < s.dataSize)
        mouseClick(it, px, py)
        verify(it.interactorData.time >= 0, "a point is picked")
        verify(it.interactorVisible)
        compare(it.interactorData.chartItem, s)
        // A new x scale, acceleration or external axis maximum hides the label.
        var rescale = [
            function (on) { p.chart.xMax = on ? 50 : Qt.binding(function () { return p.xMaxVal }) },
            function (on) { p.accAxis.axisMax = on ? 5 : Qt.binding(function () { return p.accMax }) },
            function (on) { p.extAxis.axisMax = on ? 5 : Qt.binding(function () { return p.extMax }) }
        ]
        rescale.forEach(function (change, k) {
            mouseClick(it, px, py)
            verify(it.interactorVisible, "scale " + k)
            change(true)
            verify(!it.interactorVisible, "scale " + k)
            change(false)
        })
        compare([p.chart.xMax, p.accAxis.axisMax, p.extAxis.axisMax], [100, 16, 100])
    }

    // Chart-type and synchronisation changes repaint once, 100 ms after the last.
    function test_b_debouncedRepaint() {
        openRun("v3-mtb")
        showView(0)
        var p = position()
        repaintSpy.target = p.repaintTimer
        repaintSpy.clear()
        UiLogic.pImuChartType = JolChartItem.LineSeries
        UiLogic.pImuSyncSelec = true
        UiLogic.pImuChartType = JolChartItem.ScatteredPoints
        UiLogic.pImuChartType = JolChartItem.LineSeries
        UiLogic.pImuSyncSelec = false
        verify(p.repaintTimer.running)
        compare(repaintSpy.count, 0)
        p.chart.dirty = false
        repaintSpy.wait()
        compare(repaintSpy.count, 1)
        verify(!p.repaintTimer.running)
        compare(p.chart.dirty, false)
        compare(p.drawnSeries[0].chartType, JolChartItem.LineSeries)
        // The other tab's flags leave this chart alone.
        UiLogic.vImuChartType = JolChartItem.LineSeries
        verify(!p.repaintTimer.running)
        verify(velocity().repaintTimer.running)
        UiLogic.pImuChartType = JolChartItem.ScatteredPoints
        repaintSpy.wait()
        compare(repaintSpy.count, 2)
    }

    // With synchronisation the series draw only the rows of the window; without, every row.
    function test_c_synchronisation() {
        openRun("v3-mtb")
        showView(0)
        var p = position()
        var s = p.drawnSeries[0]
        var n = s.dataSize
        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.5
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        compare(s.selectedRangeStart, 0)
        compare(s.selectedRangeEnd, n)
        repaintSpy.target = p.repaintTimer
        repaintSpy.clear()
        p.syncTool.clicked()
        compare(UiLogic.pImuSyncSelec, true)
        verify(p.syncTool.checked)
        repaintSpy.wait()
        compare(p.chart.syncSelection, true)
        compare(s.selectedRangeStart, Math.trunc(0.25 * n))
        compare(s.selectedRangeEnd, Math.trunc(0.5 * n))
        shot(window, "imu-position-synchronised")
        p.syncTool.clicked()
        repaintSpy.wait()
        compare(s.selectedRangeStart, 0)
        compare(s.selectedRangeEnd, n)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
    }

    // Every instance follows the view's state machine: a selection recomputes the position
    // series' window figures, rewrites the origin rows and marks the charts dirty; a render
    // repaints them. A closed dialog paints when it opens.
    function test_d_stateMachine() {
        openRun("v3-mtb")
        showView(0)
        // A dialog's chart, once made, follows the cycles while closed.
        ;["p", "v"].forEach(function (prefix) {
            dialogOf(prefix).open()
            tryVerify(function () { return dialogOf(prefix).chartComponent !== null })
            waitForRendering(dialogOf(prefix).contentItem)
            dialogOf(prefix).close()
        })
        var charts = [position(), velocity(), dialogOf("p").chartComponent, dialogOf("v").chartComponent]
        charts.forEach(function (c) {
            c.originModel.rows = []
            c.chart.dirty = false
            c.seriesAt(8).maxValueInRange = NaN
        })
        JolSM.imuChartsView.applySelection("")
        charts.forEach(function (c, i) {
            compare(c.originModel.rowCount, 4, "chart " + i)
            verify(c.chart.dirty, "chart " + i)
            // A NaN always changes: the position charts wrote a figure, the velocity ones not.
            compare(isNaN(c.seriesAt(8).maxValueInRange), c.velocity, "chart " + i)
        })
        JolSM.imuChartsView.updateCharts("")
        compare(position().chart.dirty, false)
        // Hidden: the other tab and the closed dialogs wait, dirty.
        compare(velocity().chart.dirty, true)
        compare(dialogOf("p").chartComponent.chart.dirty, true)
        dialogOf("p").open()
        tryCompare(dialogOf("p").chartComponent.chart, "dirty", false)
        dialogOf("p").close()
        showView(1)
        tryCompare(velocity().chart, "dirty", false)
        // A configuration marks the charts dirty for the render that follows.
        velocity().chart.dirty = false
        JolSM.imuChartsView.configureCharts("")
        verify(velocity().chart.dirty)
        JolSM.imuChartsView.updateCharts("")
        compare(velocity().chart.dirty, false)
        // Another view's cycle is not this view's.
        position().chart.dirty = false
        JolSM.stackView.applySelection("")
        compare(position().chart.dirty, false)
    }

    // The side panel's groups and buttons follow the run's channels and toggle the flags.
    function test_e_sidePanel() {
        openRun("v3-mtb")
        showView(0)
        var group = Fixture.byName(view.positionView, "imuSuspensionGroup")
        verify(group.visible)
        var acc = Fixture.find(view.positionView, function (o) { return o.objectName === "pImuAccXChecked" && o.text === "X" })
        verify(acc)
        verify(!acc.checked)
        mouseClick(acc)
        compare(UiLogic.pImuAccXChecked, true)
        verify(acc.checked)
        tryVerify(function () { return position().drawnSeries.length === 4 })
        var lines = Fixture.byName(view.positionView, "pImuChartType_lines_chart")
        mouseClick(lines)
        compare(UiLogic.pImuChartType, JolChartItem.LineSeries)
        verify(lines.btnChecked)
        // The dialog lists the shock first and lines first.
        var dialogPanel = dialogOf("p").contentItem
        var fork = Fixture.find(dialogPanel, function (o) { return o.objectName === "pImuSusp1Checked" })
        var shock = Fixture.find(dialogPanel, function (o) { return o.objectName === "pImuSusp2Checked" })
        verify(fork && shock)
        compare(fork.text, "Fork")
        compare(shock.text, "Shock")
        verify(shock.parent.mapToItem(null, 0, shock.y).y < fork.parent.mapToItem(null, 0, fork.y).y)
        var ext = Fixture.byName(view.positionView, "imuExternalGroup")
        compare(ext.visible, ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3)
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        compare(group.title, "Wheel")
    }

    // Both tabs and their dialogs on each run kind, kept as pictures.
    function test_f_runs_data() {
        return [{ tag: "v3-mtb", kind: "v3-mtb" }, { tag: "pro8", kind: "pro8" }]
    }

    function test_f_runs(data) {
        openRun(data.kind)
        setOnly("p", ["ImuSusp1Checked", "ImuSusp2Checked", "ImuAccYChecked", "ImuGyroZChecked", "ExternalAcc1Checked"])
        showView(0)
        var p = position()
        tryCompare(p.chart, "dirty", false)
        verify(p.drawnSeries.length >= 4)
        p.drawnSeries.forEach(function (s) { verify(s.dataSize > 0 || s.yColumn === DataFields.ExternalAcc1_100g, s.objectName) })
        shot(window, "imu-position-flags-" + data.kind)
        showView(1)
        tryCompare(velocity().chart, "dirty", false)
        shot(window, "imu-velocity-tab-" + data.kind)
        ;["p", "v"].forEach(function (prefix) {
            var dialog = dialogOf(prefix)
            dialog.open()
            tryCompare(dialog.chartComponent.chart, "dirty", false)
            shot(dialog, "imu-dialog-" + prefix + "-" + data.kind)
            dialog.close()
        })
    }
}
