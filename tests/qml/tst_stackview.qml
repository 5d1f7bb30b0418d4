import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The stacked-charts view of the real main window: the row table (visibility, titles, series,
// axes, selection forms, panels), the speed, accelerometer and brake axes, the zero menus, the
// panel clicks, the reactions to the state machine, each chart component on its own, and
// generated runs of several kinds drawn and zoomed.
TestCase {
    id: testCase
    name: "StackView"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var view: null
    // Panels made to show the figures a test sets on their series with no run open.
    property var figuresForced: []
    // The names of the inspection page that the chart documents reach, as a report page
    // outside the stacked view gives them.
    readonly property QtObject jolMainRun: Jol.run.mainData
    readonly property QtObject jolModel: Jol.run.mainData.model
    readonly property string chartsFolder: "qrc:/SourceCode/QML/pInspection/Views/StackView/Charts/"
    readonly property var defaultFlags: ["internalImu", "internalGPS", "susp1", "susp2", "brake1", "brake2", "speed1"]
    readonly property var allFlags: ["internalImu", "internalGPS", "susp1", "susp2", "susp3", "susp4", "brake1",
        "brake2", "speed1", "speed2", "steering1", "extImu1", "extImu2", "pressure1", "pressure2",
        "extAcc100g1", "extAcc100g2", "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6",
        "extAcc100g7", "extAcc100g8", "extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4",
        "extAcc200g5", "extAcc200g6", "extAcc200g7", "extAcc200g8", "heartRate", "cyclingPower",
        "cyclingCadence"]

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: zeroSpy
        target: Jol.run.mainData.suspensionData
        signalName: "notifyFinishSuspCalculation"
    }
    SignalSpy {
        id: selectionSpy
        target: JolSM
        signalName: "startSelection"
    }
    SignalSpy {
        id: configureSpy
        target: JolSM.stackView
        signalName: "configureCharts"
    }
    SignalSpy {
        id: updateSpy
        target: JolSM.stackView
        signalName: "updateCharts"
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
        // Laid out as on a screen of the window's size (the offscreen screen is 800 x 600).
        UiSettings.screenWidth = 1600
        UiSettings.screenHeight = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
        view = Fixture.byName(page, "stackView")
        verify(view)
        tryVerify(function () { return view.visible && !page.viewStack.busy })
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        // The offscreen platform's notices (a popup menu asks it to raise and grab) are no
        // warnings of the program.
        compare(TestSupport.warnings().filter(function (w) {
            return w.indexOf("This plugin does not support ") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        CppUiLogic.runType = "MTB"
        CppUiLogic.brakesType = "DIGITAL"
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
    }

    function cleanup() {
        // A test that failed while it held the pool lets it go.
        TestSupport.releasePool()
        // Back to the view's own rule: no run open, no figures.
        figuresForced.forEach(function (p) {
            p.hasFigures = Qt.binding(function () { return Jol.run.mainData.isOpen })
        })
        figuresForced = []
    }

    function row(n) { return view.rows.itemAt(n - 1) }

    // The panel of row n shows the figures set on its series although no run is open.
    function forceFigures(n) {
        var p = row(n).panel
        p.hasFigures = true
        figuresForced.push(p)
        return p
    }
    function chart(n) { return view.chartAt(n - 1) }

    // The flags are stored silently; their writer announces a batch.
    function setFlags(names) {
        for (var i = 0; i < allFlags.length; ++i)
            ChartsVisibMgr[allFlags[i]] = names.indexOf(allFlags[i]) >= 0
        ChartsVisibMgr.visibilityChanged()
    }

    function visibleRows() {
        var shown = []
        for (var n = 1; n <= 32; ++n) {
            if (row(n).visible)
                shown.push(n)
        }
        return shown
    }

    function shot(name) {
        // The pointer off the panels, so no column shows hovered.
        mouseMove(window.contentItem, 1, 1)
        waitForRendering(window.contentItem)
        var path = TestSupport.artifactDir + "/" + name + ".png"
        verify(TestSupport.grabWindow(window, path), path)
    }

    // A generated run of the kind, with the generator's options when given.
    function openRun(kind, options) {
        var folder = TestSupport.makeFolder("stack runs")
        var path = options === undefined ? TestSupport.writeRun(folder, "Stack-" + kind, kind, 20000)
                                         : TestSupport.writeRunSpec(folder, "Stack-" + kind + "-spec", kind, options)
        verify(path !== "", kind)
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    function test_1_beforeAnyRun() {
        compare(view.rows.count, 32)
        compare(visibleRows(), [1, 2, 5, 7, 8])
        var shown = visibleRows()
        for (var i = 0; i < shown.length; ++i) {
            var c = chart(shown[i])
            compare(c.chartItem.dataSize, 0, "row " + shown[i])
            verify(c.chart.width > 0 && c.chart.height > 0)
        }
    }

    function test_2_rowTable_data() {
        var rows = [
            { n: 1, flags: ["susp1"], x: "SuspensionTime", y: "Suspension1", colour: "susp1", min: 0, max: 100, ticks: 6, unit: "%", explicit: false, title: "Fork" },
            { n: 2, flags: ["susp2"], x: "SuspensionTime", y: "Suspension2", colour: "susp2", min: 0, max: 100, ticks: 6, unit: "%", explicit: false, title: "Shock" },
            { n: 3, flags: ["susp3"], x: "SuspensionTime", y: "Suspension3", colour: "susp3", min: 0, max: 100, ticks: 6, unit: "%", explicit: false, title: "Rear" },
            { n: 4, flags: ["susp4"], x: "SuspensionTime", y: "Suspension4", colour: "susp4", min: 0, max: 100, ticks: 6, unit: "%", explicit: true, title: "Rear right" },
            { n: 5, flags: ["speed1", "internalGPS"], x: "SuspensionTime", y: "SensorSpeed1", colour: "speedSensor1", min: 0, max: 50, ticks: 6, unit: "km/h", explicit: false, title: "Speed", panel: "gps" },
            { n: 6, flags: ["speed2"], x: "SuspensionTime", y: "SensorSpeed2", colour: "speedSensor2", min: 0, max: 50, ticks: 6, unit: "km/h", explicit: true, title: "R speed", panel: "gps" },
            { n: 7, flags: ["internalImu"], x: "InternalAccTime", y: "InternalAccTotal", colour: "internalAccTotal", min: 0, max: 10, ticks: 6, unit: "g", explicit: false, title: "IMU" },
            { n: 8, flags: ["brake1", "brake2"], x: "BrakeTime", y: "Brake1", colour: "brake1_t", min: 0, max: 1, ticks: 2, unit: "", explicit: false, title: "Brakes", panel: "brakes" },
            { n: 9, flags: ["pressure1"], x: "PressureTime1", y: "Pressure1", colour: "pressure1", min: 0, max: 10, ticks: 6, unit: "bar", explicit: true, title: "Pressure 1" },
            { n: 10, flags: ["pressure2"], x: "PressureTime2", y: "Pressure2", colour: "pressure2", min: 0, max: 10, ticks: 6, unit: "bar", explicit: true, title: "Pressure 2" },
            { n: 11, flags: ["extImu1"], x: "ExternalAccTime1", y: "ExternalAccTotal1", colour: "external1AccTotal", min: 0, max: 10, ticks: 6, unit: "g", explicit: true, title: "IMU 1" },
            { n: 12, flags: ["extImu2"], x: "ExternalAccTime2", y: "ExternalAccTotal2", colour: "external2AccTotal", min: 0, max: 10, ticks: 6, unit: "g", explicit: true, title: "IMU 2" },
            { n: 13, flags: ["steering1"], x: "SteeringTime", y: "Steering", colour: "steeringPos1", min: -100, max: 100, ticks: 6, unit: "deg", explicit: true, title: "Steering" }
        ]
        for (var k = 1; k <= 8; ++k) {
            rows.push({ n: 13 + k, flags: ["extAcc100g" + k], x: "InternalAccTime", y: "ExternalAcc" + k + "_100g",
                        colour: "externalAcc" + k + "_100g", min: -100, max: 100, ticks: 5, unit: "g", explicit: true,
                        title: "Acc 100g " + k })
        }
        for (k = 1; k <= 8; ++k) {
            rows.push({ n: 21 + k, flags: ["extAcc200g" + k], x: "InternalAccTime", y: "ExternalAcc" + k + "_200g",
                        colour: "externalAcc" + k + "_200g", min: -200, max: 200, ticks: 5, unit: "g", explicit: true,
                        title: "Acc 200g " + k })
        }
        rows.push({ n: 30, flags: ["heartRate"], x: "HeartRateTime", y: "HeartRate", colour: "heartRate", min: 0, max: 0, ticks: 6, unit: "bpm", explicit: false, title: "Heart rate" })
        rows.push({ n: 31, flags: ["cyclingPower"], x: "CyclingPowerTime", y: "CyclingPower", colour: "cyclingPower", min: 0, max: 0, ticks: 6, unit: "watts", explicit: false, title: "Power" })
        rows.push({ n: 32, flags: ["cyclingCadence"], x: "CyclingCadenceTime", y: "CyclingCadence", colour: "cyclingCadence", min: 0, max: 0, ticks: 6, unit: "rpm", explicit: false, title: "Cadence" })
        for (var i = 0; i < rows.length; ++i)
            rows[i].tag = "row " + rows[i].n
        return rows
    }

    // One table over the 32 rows, with the default run, brake and travel types and no run.
    // With no run open the panels have no figures: each column reads "-", whatever its
    // series or the brakes' totals hold, and no unit follows.
    function test_1b_noFiguresWithoutRun_data() {
        return [
            { tag: "fork", n: 1, brakes: "DIGITAL" },
            { tag: "shock", n: 2, brakes: "DIGITAL" },
            { tag: "speed", n: 5, brakes: "DIGITAL" },
            { tag: "IMU", n: 7, brakes: "DIGITAL" },
            { tag: "digital brakes", n: 8, brakes: "DIGITAL" },
            { tag: "pressure brakes", n: 8, brakes: "PRESSURE" },
            { tag: "haltrive brakes", n: 8, brakes: "HALTRIVE" }
        ]
    }

    function test_1b_noFiguresWithoutRun(data) {
        compare(Jol.run.mainData.isOpen, false)
        CppUiLogic.brakesType = data.brakes
        setFlags(allFlags)
        var r = row(data.n)
        verify(r.visible)
        compare([r.panel.leftColText, r.panel.rightColText], ["-", "-"])
        compare(Fixture.byName(r.panel, "leftColumn").value, "-")
        compare(Fixture.byName(r.panel, "rightColumn").value, "-")
        // Stray figures on the series or the model change nothing.
        chart(data.n).chartItem.avgValueInRange = 4.56
        chart(data.n).chartItem.maxValueInRange = 7.89
        jolModel.frontBrakeTotalTime = 1.5
        compare([r.panel.leftColText, r.panel.rightColText], ["-", "-"])
        chart(data.n).chartItem.avgValueInRange = 0
        chart(data.n).chartItem.maxValueInRange = 0
        jolModel.frontBrakeTotalTime = 0
        setFlags(defaultFlags)
    }

    function test_1c_valueLabelsWithoutRun_data() {
        return [
            { tag: "fork %", n: 1, unit: "%" },
            { tag: "speed km/h", n: 5, unit: "km/h" },
            { tag: "IMU g", n: 7, unit: "g" },
            { tag: "brakes, no unit", n: 8, unit: "" },
            { tag: "altitude m and %", n: 0, unit: "m" }
        ]
    }

    // The bar's value labels of a run not open read "-", not the 0.00 of its empty series.
    function test_1c_valueLabelsWithoutRun(data) {
        compare(Jol.run.mainData.isOpen, false)
        setFlags(allFlags)
        var interactor = data.n > 0 ? chart(data.n).interactor
                                    : Fixture.byName(page, "altitudeChartPanel").interactor
        verify(interactor)
        var texts = []
        var units = []
        var kids = interactor.children
        for (var i = 0; i < kids.length; ++i) {
            if (kids[i].objectName !== "valueLabel")
                continue
            texts.push(kids[i].text)
            units.push(kids[i].series && kids[i].series.axis ? kids[i].series.axis.axisUnit : "")
        }
        verify(texts.length > 0)
        verify(units.indexOf(data.unit) >= 0, units.join())
        compare(texts, texts.map(function () { return "-" }))
        setFlags(defaultFlags)
    }

    function test_2_rowTable(data) {
        var r = row(data.n)
        var c = chart(data.n)
        // Visible exactly by its flags, each one alone enough.
        setFlags([])
        verify(!r.visible)
        for (var f = 0; f < data.flags.length; ++f) {
            setFlags([data.flags[f]])
            verify(r.visible, data.flags[f])
            compare(visibleRows(), [data.n])
        }
        compare(r.panel.title, data.title)
        compare(c.chartItem.xColumn, DataFields[data.x])
        compare(c.chartItem.yColumn, DataFields[data.y])
        verify(Qt.colorEqual(c.chartItem.chartColor, Palette[data.colour]), data.colour)
        compare(c.chartItem.model, Jol.run.mainData.model)
        compare(c.chartItem.axis, c.axis)
        compare(c.axis.axisPosition, JolAxis.AxisLeft)
        compare(c.axis.showLabel, false)
        compare(c.axis.axisMin, data.min)
        compare(c.axis.axisMax, data.max)
        compare(c.axis.tickCount, data.ticks)
        compare(c.axis.axisUnit, data.unit)
        compare(c.chart.labelShift, 30)
        compare(c.chart.decimalNumbers, 0)
        compare(c.chart.showXLabel, false)
        compare(c.chart.syncSelection, true)
        compare(c.explicitSelection, data.explicit)
        compare(c.parentFlickable, view.flickable)
        compare(c.interactor.parentFlickable, view.flickable)
        compare(c.interactor.interactionType, 1) // XAxisOnly
        compare(c.interactor.clip, true)
        compare(c.interactor.chart, c.chart)
        compare(c.interactor.x, c.chart.plotArea.x)
        compare(c.interactor.width, c.chart.plotArea.width)
        verify(c.interactor.chartItems.indexOf(c.chartItem) >= 0)

        // The panel: one decimal, from the series it reads, marking the series it is assigned.
        var series = data.panel === "gps" ? c.gpsChartItem : c.chartItem
        if (data.panel === "brakes") {
            compare(r.panel.assignedChartItem, null)
            compare(r.panel.isBreaksPanel, true)
        } else {
            compare(r.panel.assignedChartItem, series)
            compare(r.panel.isBreaksPanel, false)
            compare(r.panel.leftColTitle, "Avg")
            compare(r.panel.rightColTitle, "Max")
            forceFigures(data.n)
            c.chartItem.avgValueInRange = 12.34
            c.chartItem.maxValueInRange = 56.78
            compare(r.panel.leftColText, "12.3")
            compare(r.panel.rightColText, "56.8")
            c.chartItem.avgValueInRange = 0
            c.chartItem.maxValueInRange = 0
        }
        setFlags(defaultFlags)
    }

    function test_3_titles_data() {
        return [
            { tag: "MTB suspension", runType: "MTB", travel: SuspTravelType.Suspension, brakes: "DIGITAL", speed2: false,
              titles: { 1: "Fork", 2: "Shock", 3: "Rear", 5: "Speed", 8: "Brakes" } },
            { tag: "MX wheel", runType: "MX", travel: SuspTravelType.Wheel, brakes: "ANALOG", speed2: true,
              titles: { 1: "Front wheel", 2: "Rear wheel", 3: "Rear", 5: "F speed", 8: "Brakes" } },
            { tag: "QUAD pressure brakes", runType: "QUAD", travel: SuspTravelType.Suspension, brakes: "PRESSURE", speed2: false,
              titles: { 1: "Front left", 2: "Front right", 3: "Rear", 5: "Speed", 8: "Brake pressure" } },
            { tag: "CAR haltrive", runType: "CAR", travel: SuspTravelType.Wheel, brakes: "HALTRIVE", speed2: true,
              titles: { 1: "Front left", 2: "Front right", 3: "Rear left", 5: "F speed", 8: "Haltrive" } }
        ]
    }

    function test_3_titles(data) {
        // The brakes' title follows the kind the run's brakes were converted in.
        openRun("v3-mtb", { samples: 2000, samplingMode: data.brakes })
        setFlags(data.speed2 ? defaultFlags.concat(["speed2"]) : defaultFlags)
        CppUiLogic.runType = data.runType
        CppUiLogic.suspTravelType = data.travel
        for (var n in data.titles)
            compare(row(n).panel.title, data.titles[n], "row " + n)
        setFlags(defaultFlags)
    }

    // The y column and the axis of the suspension rows by travel type and unit.
    function test_4_suspensionColumns_data() {
        return [
            { tag: "suspension %", travel: SuspTravelType.Suspension, unit: SuspTravelUnit.Percent, suffix: "",
              max1: 100, max2: 100, axisUnit: "%", deep: 112.76 },
            { tag: "suspension mm", travel: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, suffix: "_mm",
              max1: 160, max2: 65, axisUnit: "mm", deep: 180.4 },
            { tag: "wheel %", travel: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, suffix: "_Wheel",
              max1: 100, max2: 100, axisUnit: "%", deep: 104.06 },
            { tag: "wheel mm", travel: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, suffix: "_Wheel_mm",
              max1: 160, max2: 150, axisUnit: "mm", deep: 160.5 }
        ]
    }

    function test_4_suspensionColumns(data) {
        var sections = Jol.run.mainData.notes.notesData.suspWheelSection
        var saved = [sections[0].suspTravel, sections[1].suspTravel, sections[1].wheelTravel]
        sections[0].suspTravel = 160
        sections[1].suspTravel = 65
        sections[1].wheelTravel = 150
        CppUiLogic.suspTravelType = data.travel
        CppUiLogic.suspTravelUnit = data.unit
        for (var n = 1; n <= 4; ++n) {
            var c = chart(n)
            compare(c.suspTravelType, data.travel)
            compare(c.suspTravelUnit, data.unit)
            compare(c.chartItem.yColumn, DataFields["Suspension" + n + data.suffix], "row " + n)
            // The notes' travel alone sets the axis while nothing in the window is deeper
            // (an earlier test's run may still be open, its travel past these notes).
            var kept = c.chartItem.maxValueInRange
            c.chartItem.maxValueInRange = 0
            compare(c.axis.axisMax, n === 2 ? data.max2 : data.max1, "row " + n)
            compare(c.axis.axisUnit, data.axisUnit)
            // A travel in the window deeper than the notes' travel reaches the axis too.
            c.chartItem.maxValueInRange = data.deep
            compare(c.axis.axisMax, data.deep, "row " + n + " past its travel")
            c.chartItem.maxValueInRange = kept
        }
        sections[0].suspTravel = saved[0]
        sections[1].suspTravel = saved[1]
        sections[1].wheelTravel = saved[2]
    }

    // V: the next multiple of 50 above both series' window maxima, at least 50.
    function test_5_speedAxis_data() {
        return [
            { tag: "100", sensor: 100, gps: 0, max: 100 },
            { tag: "100.5", sensor: 100.5, gps: 0, max: 150 },
            { tag: "lower", sensor: 12, gps: 30, max: 50 },
            { tag: "none", sensor: 0, gps: 0, max: 50 },
            { tag: "gps higher", sensor: 60, gps: 149.9, max: 150 },
            { tag: "150", sensor: 0, gps: 150, max: 150 },
            { tag: "200.01", sensor: 200.01, gps: 3, max: 250 }
        ]
    }

    function test_5_speedAxis(data) {
        for (var n = 5; n <= 6; ++n) {
            var c = chart(n)
            c.chartItem.maxValueInRange = data.sensor
            c.gpsChartItem.maxValueInRange = data.gps
            compare(c.axis.axisMin, 0)
            compare(c.axis.axisMax, data.max, "row " + n)
            c.chartItem.maxValueInRange = 0
            c.gpsChartItem.maxValueInRange = 0
        }
    }

    // A sensor window maximum of exactly 0 hands the first speed panel to the GPS series; the
    // second speed panel always shows its sensor.
    function test_5_speedPanel() {
        setFlags(defaultFlags.concat(["speed2"]))
        // Both rows draw the GPS speed over the suspension time, as the sensor: the GPS time
        // base is decimated and would stretch the line.
        compare(chart(5).gpsChartItem.xColumn, DataFields.SuspensionTime)
        compare(chart(6).gpsChartItem.xColumn, DataFields.SuspensionTime)
        compare(chart(6).gpsChartItem.yColumn, DataFields.GpsSpeed)
        compare(chart(6).gpsChartItem.penStyle, Qt.CustomDashLine)
        verify(Qt.colorEqual(chart(6).gpsChartItem.chartColor, Palette.gpsSpeed))
        compare(chart(6).interactor.chartItems, [chart(6).chartItem, chart(6).gpsChartItem])
        for (var n = 5; n <= 6; ++n) {
            var c = chart(n)
            c.chartItem.avgValueInRange = 11.11
            c.chartItem.maxValueInRange = 0
            c.gpsChartItem.avgValueInRange = 22.22
            c.gpsChartItem.maxValueInRange = 33.33
            forceFigures(n)
            compare(row(n).panel.leftColText, n === 5 ? "22.2" : "11.1")
            compare(row(n).panel.rightColText, n === 5 ? "33.3" : "0.0")
            c.chartItem.maxValueInRange = 0.04
            compare(row(n).panel.leftColText, "11.1")
            compare(row(n).panel.rightColText, "0.0")
            compare(row(n).panel.assignedChartItem, c.gpsChartItem)
            c.chartItem.avgValueInRange = 0
            c.chartItem.maxValueInRange = 0
            c.gpsChartItem.avgValueInRange = 0
            c.gpsChartItem.maxValueInRange = 0
        }
        setFlags(defaultFlags)
    }

    // A100 and A200: symmetric over the window's reach, ±range when all is 0, the custom scale
    // of the range first.
    function test_6_externalAccAxis_data() {
        return [
            { tag: "100g all zero", n: 14, range: 100, max: 0, min: 0, custom: false, expMin: -100, expMax: 100 },
            { tag: "200g all zero", n: 22, range: 200, max: 0, min: 0, custom: false, expMin: -200, expMax: 200 },
            { tag: "100g reach below", n: 16, range: 100, max: 20, min: -37.5, custom: false, expMin: -37.5, expMax: 37.5 },
            { tag: "200g reach above", n: 29, range: 200, max: 80, min: -3, custom: false, expMin: -80, expMax: 80 },
            { tag: "100g custom", n: 21, range: 100, max: 20, min: -37.5, custom: true, expMin: -20, expMax: 60 },
            { tag: "200g custom", n: 23, range: 200, max: 0, min: 0, custom: true, expMin: -20, expMax: 60 }
        ]
    }

    function test_6_externalAccAxis(data) {
        var prefix = "externalAcc1Axis_" + data.range + "g_"
        var enabledKey = "custom_externalAcc1Axis_" + data.range + "g_enabled"
        var saved = [JolSettings[prefix + "min"], JolSettings[prefix + "max"], JolSettings[enabledKey]]
        var c = chart(data.n)
        c.chartItem.maxValueInRange = data.max
        c.chartItem.minValueInRange = data.min
        JolSettings[prefix + "min"] = -20
        JolSettings[prefix + "max"] = 60
        JolSettings[enabledKey] = data.custom
        compare(c.axis.axisMin, data.expMin)
        compare(c.axis.axisMax, data.expMax)
        JolSettings[prefix + "min"] = saved[0]
        JolSettings[prefix + "max"] = saved[1]
        JolSettings[enabledKey] = saved[2]
        c.chartItem.maxValueInRange = 0
        c.chartItem.minValueInRange = 0
    }

    // B and the brakes panel: front and rear figures in the brakes' colours, each by the kind
    // its brake was converted in; the trace of a brake of another unit than the axis is drawn
    // on a scale of its own, in its own unit.
    function test_7_brakes_data() {
        var v3 = function (mode) { return { kind: "v3-mtb", options: { samples: 2000, samplingMode: mode } } }
        return [
            { tag: "digital", run: v3("DIGITAL"), suffixes: [" s", " s"], units: ["", ""], max: 1, timed: [true, true] },
            { tag: "analog", run: v3("ANALOG"), suffixes: [" s", " s"], units: ["", ""], max: 1, timed: [true, true] },
            { tag: "pressure", run: v3("PRESSURE"), suffixes: [" bar", " bar"], units: [" bar", " bar"], max: 42.5,
              timed: [false, false] },
            { tag: "haltrive", run: v3("HALTRIVE"), suffixes: [" Nm", " Nm"], units: [" Nm", " Nm"], max: 42.5,
              timed: [false, false] },
            // Brake 1 a switch, brake 2 a pressure: the axis in bar to the pressure's maximum.
            { tag: "switch and pressure", run: { kind: "pro3-no-suspension", options: { samples: 2000 } },
              suffixes: [" s", " bar"], units: ["", " bar"], max: 42.5, timed: [true, false] }
        ]
    }

    function test_7_brakes(data) {
        openRun(data.run.kind, data.run.options)
        var c = chart(8)
        var panel = forceFigures(8)
        c.chartItem1.maxValueInRange = 12
        c.chartItem2.maxValueInRange = 42.5
        // An on/off brake shows its braking time in the window, a measured one its average.
        c.chartItem1.avgValueInRange = data.timed[0] ? 0.31 : 3.14
        c.chartItem2.avgValueInRange = data.timed[1] ? 0.28 : 2.76
        jolModel.frontBrakeTotalTime = data.timed[0] ? 3.14 : 0.5
        jolModel.rearBrakeTotalTime = data.timed[1] ? 2.76 : 0.5
        compare(c.chartItem1, c.chartItem)
        compare(c.chartItem1.chartType, JolChartItem.AreaSeries)
        compare(c.chartItem2.chartType, JolChartItem.AreaSeries)
        compare(c.chartItem2.yColumn, DataFields.Brake2)
        verify(Qt.colorEqual(c.chartItem2.chartColor, Palette.brake2_t))
        compare(c.axis.axisMax, data.max)
        compare(c.axis.axisUnit, data.units[1])
        compare(c.chartItem1.axis.axisUnit, data.units[0])
        compare(c.chartItem2.axis.axisUnit, data.units[1])
        // A switch beside a pressure reaches the top of its own scale when applied.
        if (data.units[0] !== data.units[1]) {
            verify(c.chartItem1.axis !== c.axis)
            compare(c.chartItem1.axis.axisMax, 1)
        }
        compare(panel.leftColTitle, "Front")
        compare(panel.rightColTitle, "Rear")
        compare(panel.leftColText, "3.1" + data.suffixes[0])
        compare(panel.rightColText, "2.8" + data.suffixes[1])

        // No clicks: nothing toggles, nothing repaints.
        configureSpy.clear()
        mouseClick(Fixture.byName(panel, "leftColumn"))
        mouseClick(Fixture.byName(panel, "rightColumn"))
        compare(configureSpy.count, 0)
        compare(c.chartItem1.showAvgLineChart, false)
        compare(c.chartItem1.showMaxPointChart, false)
        c.chartItem1.maxValueInRange = 0
        c.chartItem2.maxValueInRange = 0
        c.chartItem1.avgValueInRange = 0
        c.chartItem2.avgValueInRange = 0
        jolModel.frontBrakeTotalTime = 0
        jolModel.rearBrakeTotalTime = 0
        // The next tests start from the rows of a bike.
        setFlags(defaultFlags)
    }

    // Panel columns toggle the assigned series' average line and maximum dot and repaint the view.
    function test_8_panelClicks() {
        var panel = row(1).panel
        var series = chart(1).chartItem
        compare(series.showAvgLineChart, false)
        configureSpy.clear()
        updateSpy.clear()
        mouseClick(Fixture.byName(panel, "leftColumn"))
        compare(series.showAvgLineChart, true)
        compare(panel.leftColHighlighted, true)
        compare(configureSpy.count, 1)
        compare(updateSpy.count, 1)
        compare(updateSpy.signalArguments[0][0], "")
        mouseClick(Fixture.byName(panel, "rightColumn"))
        compare(series.showMaxPointChart, true)
        compare(panel.rightColHighlighted, true)
        mouseClick(Fixture.byName(panel, "leftColumn"))
        mouseClick(Fixture.byName(panel, "rightColumn"))
        compare(series.showAvgLineChart, false)
        compare(series.showMaxPointChart, false)
        compare(panel.leftColHighlighted, false)
        compare(updateSpy.count, 4)

        // The speed panel marks the GPS series.
        mouseClick(Fixture.byName(row(5).panel, "leftColumn"))
        compare(chart(5).gpsChartItem.showAvgLineChart, true)
        compare(chart(5).chartItem.showAvgLineChart, false)
        mouseClick(Fixture.byName(row(5).panel, "leftColumn"))
        compare(chart(5).gpsChartItem.showAvgLineChart, false)
    }

    // configureCharts and applySelection mark all 32 charts; updateCharts paints the visible
    // ones in row order with cadence before power and leaves the hidden ones dirty.
    function test_9_stateMachineReactions() {
        setFlags(["susp1", "speed1", "brake2", "extAcc200g8", "heartRate", "cyclingPower", "cyclingCadence"])
        // A painted chart computes its series' window figures first: a NaN there always changes.
        var painted = []
        var handlers = []
        for (var n = 1; n <= 32; ++n) {
            var series = chart(n).chartItem
            series.avgValueInRange = NaN
            handlers.push((function (rowNumber) {
                var h = function () { painted.push(rowNumber) }
                series.avgValueInRangeChanged.connect(h)
                return h
            })(n))
        }
        TestSupport.clearWarnings()
        JolSM.stackView.configureCharts("")
        for (n = 1; n <= 32; ++n)
            verify(chart(n).chart.dirty, "row " + n)
        for (n = 1; n <= 32; ++n)
            chart(n).chart.dirty = false
        JolSM.stackView.applySelection("")
        for (n = 1; n <= 32; ++n)
            verify(chart(n).chart.dirty, "row " + n)
        painted = []
        JolSM.stackView.updateCharts("")
        compare(painted, [1, 5, 8, 29, 30, 32, 31])
        compare(chart(1).chart.dirty, false)
        compare(chart(31).chart.dirty, false)
        compare(chart(2).chart.dirty, true)
        compare(chart(7).chart.dirty, true)
        compare(TestSupport.debugLines().filter(function (l) { return l.indexOf("STACK VIEW") === 0 }),
                ["STACK VIEW CONFIGURE CHARTS", "STACK VIEW APPLY SELECTION", "STACK VIEW UPDATE CHARTS"])
        for (n = 1; n <= 32; ++n)
            chart(n).chartItem.avgValueInRangeChanged.disconnect(handlers[n - 1])
        setFlags(defaultFlags)
    }

    // Each chart document works alone, outside any page or flickable, with its aliases.
    function test_a_componentsAlone_data() {
        var names = ["Chart_Suspension1", "Chart_Suspension2", "Chart_Suspension3", "Chart_Suspension4",
                     "Chart_Speed1", "Chart_Speed2", "Chart_IMU", "Chart_Brakes", "Chart_Pressure1",
                     "Chart_Pressure2", "Chart_ExtImu1", "Chart_ExtImu2", "Chart_Steering"]
        for (var k = 1; k <= 8; ++k)
            names.push("Chart_ExtAcc" + k)
        for (k = 1; k <= 8; ++k)
            names.push("Chart_ExtAcc200g_" + k)
        names.push("Chart_HeartRate", "Chart_CyclingPower", "Chart_CyclingCadence")
        return names.map(function (name) { return { tag: name, name: name } })
    }

    function test_a_componentsAlone(data) {
        var component = Qt.createComponent(chartsFolder + data.name + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        var c = component.createObject(window.contentItem, { width: 500, height: 150, z: 100 })
        verify(c)
        verify(c.chart)
        verify(c.interactor)
        compare(c.parentFlickable, null)
        compare(c.interactor.parentFlickable, null)
        if (data.name === "Chart_Brakes") {
            verify(c.chartItem1)
            verify(c.chartItem2)
            verify(c.chartItem1 !== c.chartItem2)
        } else {
            verify(c.chartItem)
        }
        if (data.name.indexOf("Chart_Speed") === 0)
            verify(c.gpsChartItem && c.gpsChartItem !== c.chartItem)
        if (data.name.indexOf("Chart_Suspension") === 0) {
            compare(c.suspTravelType, CppUiLogic.suspTravelType)
            compare(c.suspTravelUnit, CppUiLogic.suspTravelUnit)
        }
        c.chart.dirty = true
        c.chart.updateChart(true, true)
        compare(c.chart.dirty, false)
        verify(c.chart.plotArea.width > 0)
        c.destroy()
    }

    // The menus: the zero commands of the fork and shock and of the external accelerometers,
    // the empty brakes menu, and none elsewhere.
    function test_b_menusWithoutRun() {
        var withMenu = [1, 2, 8]
        for (var k = 14; k <= 29; ++k)
            withMenu.push(k)
        for (var n = 1; n <= 32; ++n)
            compare(chart(n).contextMenu !== null, withMenu.indexOf(n) >= 0, "row " + n)
        var brakes = chart(8).contextMenu
        compare(brakes.items.length, 2)
        compare(brakes.items[0].text, "Apply Front Brake Zero")
        compare(brakes.items[1].text, "Apply Rear Brake Zero")
        verify(!brakes.items[0].visible)
        verify(!brakes.items[1].visible)
        compare(chart(1).contextMenu.items[0].text, "Apply Zero")
        compare(chart(14).contextMenu.items[0].text, "Apply Zero")
    }

    // Generated runs: the rows follow the run's channels, every visible chart shows its window.
    function test_c_runs_data() {
        return [
            { tag: "v3-mtb", kind: "v3-mtb" },
            { tag: "pro8", kind: "pro8" },
            { tag: "calderun", kind: "calderun" },
            { tag: "v3-car", kind: "v3-car" },
            { tag: "v3-haltrive", kind: "v3-haltrive" }
        ]
    }

    function test_c_runs(data) {
        openRun(data.kind)
        var model = Jol.run.mainData.model
        verify(model.timeTo > model.timeFrom)
        for (var n = 1; n <= 32; ++n) {
            var r = row(n)
            compare(r.visible, r.entry.flag(), "row " + n)
            if (!r.visible)
                continue
            var c = chart(n)
            compare(c.chart.dirty, false, "row " + n + " painted")
            // The whole run, whichever form the row's window takes.
            c.series.forEach(function (s) {
                compare(s.selectedRangeStart, 0, "row " + n)
                compare(s.selectedRangeEnd, s.dataSize, "row " + n)
            })
            fuzzyCompare(c.chart.xMin, model.timeFrom, 1e-9)
            fuzzyCompare(c.chart.xMax, model.timeTo, 1e-9)
            // (A run's flags may keep a row whose channel it lacks, as the car run's brakes.)
            if (n === 1 || n === 7)
                verify(c.chartItem.dataSize > 0, "row " + n + " has data")
            if (n !== 8) {
                compare(r.panel.leftColText, UiSettings.fixed(r.valueSeries.avgValueInRange, 1))
                compare(r.panel.rightColText, UiSettings.fixed(r.valueSeries.maxValueInRange, 1))
            }
        }
        verify(row(1).visible)
        // Every series of a shown chart is the chart's own: a render computes its figures.
        var shown = []
        for (n = 1; n <= 32; ++n) {
            if (!row(n).visible)
                continue
            chart(n).series.forEach(function (s) { s.avgValueInRange = NaN; shown.push(s) })
        }
        JolSM.stackView.configureCharts("")
        JolSM.stackView.updateCharts("")
        verify(shown.length > 5)
        shown.forEach(function (s) { verify(!isNaN(s.avgValueInRange) || s.dataSize === 0, "series " + s.yColumn) })
        // Every y label whole (the ramp's speeds reach five digits), and the plots of all rows
        // still start at one x: the time axes line up.
        var plotLeft = null
        for (n = 1; n <= 32; ++n) {
            if (!row(n).visible)
                continue
            c = chart(n)
            compare(c.chart.tickLabels().cut, [], "row " + n + " " + JSON.stringify(c.chart.tickLabels().y))
            var left = c.chart.mapToItem(view, c.chart.plotArea.x, 0).x
            if (plotLeft === null)
                plotLeft = left
            compare(left, plotLeft, "row " + n + "'s plot")
        }
        if (data.kind === "v3-haltrive") {
            compare(row(8).panel.title, "Haltrive")
            verify(row(8).panel.leftColText.indexOf(" Nm") > 0)
        }
        shot("stackview-" + data.kind)

        // A window of a quarter of the run.
        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.5
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        var d = model.timeTo - model.timeFrom
        for (n = 1; n <= 32; ++n) {
            if (!row(n).visible)
                continue
            c = chart(n)
            fuzzyCompare(c.chart.xMin, model.timeFrom + 0.25 * d, 1e-9)
            fuzzyCompare(c.chart.xMax, model.timeFrom + 0.5 * d, 1e-9)
            compare(c.chart.dirty, false)
            var item = n === 8 ? c.chartItem1 : c.chartItem
            compare(item.selectedRangeStart, Math.trunc(0.25 * item.dataSize), "row " + n)
            compare(item.selectedRangeEnd, Math.trunc(0.5 * item.dataSize), "row " + n)
        }
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // The fork zero from its menu, at the clicked ratio, then removed; the window stays.
    // A run braked from the first sample to the last: the brakes panel gives the braking time
    // of the window in seconds, the whole run's and then that of a 1.2 s window.
    function test_c_brakingTime() {
        var folder = TestSupport.makeFolder("stack runs")
        var path = TestSupport.writeRunSpec(folder, "Stack-braked", "v3-mtb",
                                            { samples: 20001, signal: "constant", constant: 1000 })
        verify(path !== "")
        finishedSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        finishedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var model = Jol.run.mainData.model
        var panel = row(8).panel
        verify(row(8).visible)
        compare(CppUiLogic.brakesType, "DIGITAL")
        fuzzyCompare(model.timeTo - model.timeFrom, 20, 1e-6)
        compare(panel.leftColText, "20.0 s")
        compare(panel.rightColText, "20.0 s")

        SelecMgr.selectionFrom = 0.25
        SelecMgr.selectionTo = 0.31
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(panel.leftColText, "1.2 s")
        compare(panel.rightColText, "1.2 s")
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(panel.leftColText, "20.0 s")
    }

    // Three selections before the first one's figures are in, as quick drags make them: one
    // repaint, every shown chart on the last window, and the run's figures those of that window.
    function test_c_quickSelectionsEndWithTheLast() {
        openRun("v3-mtb")
        var model = Jol.run.mainData.model
        var windows = [[0.1, 0.9], [0.5, 1.0], [0.25, 0.5]]
        configureSpy.clear()
        for (var i = 0; i < windows.length; ++i) {
            SelecMgr.selectionFrom = windows[i][0]
            SelecMgr.selectionTo = windows[i][1]
            SelecMgr.updateModelsRanges()
        }
        // [0.1, 0.9] -> [0.5, 0.9] -> [0.6, 0.7], the window the models read at once
        fuzzyCompare(CppUiLogic.selectionFromAxis, 0.6, 1e-12)
        fuzzyCompare(CppUiLogic.selectionToAxis, 0.7, 1e-12)
        tryCompare(SelecMgr, "_figuresPending", false)
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.6, 1e-12)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.7, 1e-12)
        compare(configureSpy.count, 1)
        var d = model.timeTo - model.timeFrom
        var shown = 0
        for (var n = 1; n <= 32; ++n) {
            if (!row(n).visible)
                continue
            ++shown
            var c = chart(n)
            fuzzyCompare(c.chart.xMin, model.timeFrom + 0.6 * d, 1e-9)
            fuzzyCompare(c.chart.xMax, model.timeFrom + 0.7 * d, 1e-9)
            compare(c.chart.dirty, false, "row " + n)
            var item = n === 8 ? c.chartItem1 : c.chartItem
            compare(item.selectedRangeStart, Math.trunc(0.6 * item.dataSize), "row " + n)
            compare(item.selectedRangeEnd, Math.trunc(0.7 * item.dataSize), "row " + n)
        }
        verify(shown > 0)
        var names = ["susp1CompressionAvg", "susp1ReboundMax", "susp2CompressionAccAvg", "frontBrakeTotalTime",
                     "internalAccNegativeAvgX"]
        var taken = names.map(function (p) { return model[p] })
        // The same window's figures made at once give the same values.
        model.updateSuspensionsInfo()
        model.updateBrakesUsage()
        model.updateIMUAverages()
        compare(names.map(function (p) { return model[p] }), taken)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        verify(names.map(function (p) { return model[p] }).join() !== taken.join())
    }

    // Every shown value label reads the series under the bar of the run on screen, after each
    // event that changes the series without moving the bar.
    function test_c_valueLabelsFresh() {
        var folder = TestSupport.makeFolder("stack runs")
        var first = TestSupport.writeRunSpec(folder, "Labels-mtb", "v3-mtb", { samples: 20000, signal: "ride" })
        var second = TestSupport.writeRunSpec(folder, "Labels-pro8", "pro8", { samples: 30000, signal: "ride" })
        verify(first !== "" && second !== "")
        function open(path) {
            finishedSpy.clear()
            sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
            finishedSpy.wait(60000)
            tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        }
        function labels() {
            var found = []
            for (var n = 1; n <= 32; ++n) {
                if (!row(n).visible || !chart(n).interactor)
                    continue
                var kids = chart(n).interactor.children
                for (var i = 0; i < kids.length; ++i) {
                    if (kids[i].objectName === "valueLabel" && kids[i].visible)
                        found.push(kids[i])
                }
            }
            return found
        }
        function expected(label) {
            var s = label.series
            return UiSettings.fixed(s.getValueForIndex(SelecMgr.currentIndexPosition), 2) + " "
                    + (s.axis ? s.axis.axisUnit : "")
        }
        function fresh(event) {
            var shown = labels()
            verify(shown.length >= 3, event)
            tryVerify(function () {
                return labels().every(function (l) { return l.text === expected(l) })
            }, 10000, event + ": " + labels().filter(function (l) { return l.text !== expected(l) })
                                              .map(function (l) { return l.text + " vs " + expected(l) }).join(", "))
        }

        open(first)
        SelecMgr.currentIndexPosition = 0.55
        fresh("first run")
        open(second)
        fresh("another run")

        var susp = Jol.run.mainData.suspensionData
        zeroSpy.clear()
        susp.setSuspFromRelativeX(0, 0.55)
        zeroSpy.wait(60000)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        fresh("fork zero applied")
        zeroSpy.clear()
        susp.setSuspFromRelativeX(0, -1)
        zeroSpy.wait(60000)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        fresh("fork zero reset")

        Jol.run.mainData.brakesData.setFBrakeFromRelativeX(0.55)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)
        fresh("brake zero")
        Jol.run.mainData.brakesData.setFBrakeFromRelativeX(-1)
        SelecMgr.updateModelsRanges(false)
        tryCompare(SelecMgr, "_figuresPending", false)

        CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
        fresh("millimetres")
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        fresh("wheel")
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        fresh("back to suspension percent")

        var compFinished = 0
        var onComp = function () { ++compFinished }
        Jol.run.comparData.controller.allCalculationsFinished.connect(onComp)
        Jol.run.comparData.controller.invokeRead(TestSupport.fileUrl(first))
        tryVerify(function () { return compFinished === 1 }, 60000)
        Jol.run.comparData.controller.allCalculationsFinished.disconnect(onComp)
        fresh("comparison loaded")
        SelecMgr.currentIndexPosition = 0
    }

    function test_d_suspensionZeroMenu() {
        openRun("v3-mtb")
        var susp = Jol.run.mainData.suspensionData
        for (var n = 1; n <= 2; ++n) {
            var entry = chart(n).contextMenu.items[0]
            var zero = function () { return n === 1 ? susp.manualSusp1Min : susp.manualSusp2Min }
            compare(zero(), 0)
            compare(entry.text, "Apply Zero")
            UiLogic.relativeVal = 0.5
            selectionSpy.clear()
            entry.triggered()
            verify(zero() > 0, "zero applied")
            compare(entry.text, "Reset Zero")
            tryCompare(SelecMgr, "_figuresPending", false)
            compare(selectionSpy.count, 1)
            compare(SelecMgr.selectionFromAxis, 0)
            compare(SelecMgr.selectionToAxis, 1)
            entry.triggered()
            compare(zero(), 0)
            compare(entry.text, "Apply Zero")
            tryCompare(SelecMgr, "_figuresPending", false)
            compare(selectionSpy.count, 2)
        }
    }

    // The external accelerometer zero toggles, the relative position given only when applying.
    function test_e_externalAccZeroMenu() {
        openRun("pro8")
        var acc = Jol.run.mainData.accelerometerData
        var rows = [{ n: 14, property: "extAcc100gApplyZero1" }, { n: 22, property: "extAcc200gApplyZero1" }]
        for (var i = 0; i < rows.length; ++i) {
            verify(row(rows[i].n).visible, "row " + rows[i].n)
            var entry = chart(rows[i].n).contextMenu.items[0]
            compare(acc[rows[i].property], 0)
            compare(entry.text, "Apply Zero")
            UiLogic.relativeVal = 0.3
            selectionSpy.clear()
            entry.triggered()
            compare(acc[rows[i].property], 1)
            compare(entry.text, "Reset Zero")
            tryCompare(SelecMgr, "_figuresPending", false)
            compare(selectionSpy.count, 1)
            entry.triggered()
            compare(acc[rows[i].property], 0)
            compare(entry.text, "Apply Zero")
        }
    }

    // A torque brake's chart refreshes the window statistics when the travel type changes, and
    // only while it is shown and its run's brakes are torque sensors.
    function test_f_haltriveListener() {
        openRun("v3-haltrive")
        compare(Jol.run.mainData.brakesData.brakeModes[0], "HALTRIVE")
        verify(row(8).visible)
        selectionSpy.clear()
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(selectionSpy.count, 1)
        setFlags(["susp1"])
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(selectionSpy.count, 1)
        setFlags(defaultFlags)
        openRun("v3-mtb", { samples: 2000, samplingMode: "DIGITAL" })
        verify(row(8).visible)
        selectionSpy.clear()
        CppUiLogic.suspTravelType = SuspTravelType.Wheel
        tryCompare(SelecMgr, "_figuresPending", false)
        compare(selectionSpy.count, 0)
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // A travel change's figures are tasks of the runs: with every pool thread held, the charts
    // render at once over the figures as they were (nothing computed on this thread), and once
    // the pool frees they render again, under the last name, with the figures the blocking
    // operations give. Of changes made before the first's figures are in, only the last
    // request is announced.
    function test_f_travelFiguresAreTasks_data() {
        return [
            { tag: "travel type", changes: [["suspTravelType", SuspTravelType.Wheel]], name: "suspension",
              moved: true },
            { tag: "type then unit before the figures",
              changes: [["suspTravelType", SuspTravelType.Wheel], ["suspTravelUnit", SuspTravelUnit.Millim]],
              name: "travel", moved: true },
            { tag: "there and back before the figures",
              changes: [["suspTravelType", SuspTravelType.Wheel], ["suspTravelType", SuspTravelType.Suspension]],
              name: "suspension", moved: false }
        ]
    }
    function test_f_travelFiguresAreTasks(data) {
        openRun("v3-mtb")
        var model = Jol.run.mainData.model
        SelecMgr.selectionFrom = 0.2
        SelecMgr.selectionTo = 0.7
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        // The shock's figures: its wheel series differ from the sensor's.
        var names = ["susp2CompressionAvg", "susp2CompressionMax", "susp2ReboundAvg", "susp2ReboundMax",
                     "susp2CompressionAccAvg", "susp2ReboundAccMax"]
        var figures = function () { return names.map(function (p) { return model[p] }) }
        var before = figures()
        var announced = 0
        var onFinished = function () { ++announced }
        model.rangeStatisticsFinished.connect(onFinished)
        configureSpy.clear()
        selectionSpy.clear()
        TestSupport.holdPool()
        for (var i = 0; i < data.changes.length; ++i)
            CppUiLogic[data.changes[i][0]] = data.changes[i][1]
        compare(figures(), before)
        verify(SelecMgr._figuresPending)
        compare(configureSpy.count, data.changes.length)
        TestSupport.releasePool()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        model.rangeStatisticsFinished.disconnect(onFinished)
        compare(announced, 1)
        compare(configureSpy.count, data.changes.length + 1)
        compare(configureSpy.signalArguments[configureSpy.count - 1][0], data.name)
        compare(selectionSpy.count, 0)
        var taken = figures()
        compare(taken.join() !== before.join(), data.moved)
        model.updateSuspensionsInfo()
        model.updateBrakesUsage()
        model.updateIMUAverages()
        compare(figures(), taken)
    }

    // As a new user tries it: drag a window on a chart, step it with "<" and ">", set and
    // remove a fork zero from the right-click menu; every shown chart follows at once.
    function test_g_userSteps() {
        openRun("v3-mtb")
        var c = chart(1)
        var model = Jol.run.mainData.model
        var d = model.timeTo - model.timeFrom
        var w = c.interactor.width
        var h = c.interactor.height
        mouseDrag(c.interactor, 0.2 * w, h / 2, 0.3 * w, 0)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        fuzzyCompare(SelecMgr.selectionFromAxis, 0.2, 0.02)
        fuzzyCompare(SelecMgr.selectionToAxis, 0.5, 0.02)
        fuzzyCompare(c.chart.xMin, model.timeFrom + SelecMgr.selectionFromAxis * d, 1e-9)
        compare(c.chart.dirty, false)
        compare(chart(7).chart.dirty, false)

        var zoom = Fixture.byName(view, "zoomIndicator")
        var from = SelecMgr.selectionFromAxis
        var to = SelecMgr.selectionToAxis
        mouseClick(zoom.forwardButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        fuzzyCompare(SelecMgr.selectionToAxis, to + 1 / d, 1e-9)
        fuzzyCompare(c.chart.xMax, model.timeFrom + SelecMgr.selectionToAxis * d, 1e-9)
        mouseClick(zoom.backButton)
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        fuzzyCompare(SelecMgr.selectionFromAxis, from - 1 / d, 1e-9)
        fuzzyCompare(c.chart.xMin, model.timeFrom + SelecMgr.selectionFromAxis * d, 1e-9)
        compare(c.chart.dirty, false)

        var susp = Jol.run.mainData.suspensionData
        var menu = c.contextMenu
        var shown = 0
        var onShown = function () { ++shown }
        menu.aboutToShow.connect(onShown)
        mouseClick(c.interactor, 0.25 * w, h / 2, Qt.RightButton)
        compare(shown, 1)
        fuzzyCompare(UiLogic.relativeVal, 0.25, 0.01)
        menu.items[0].triggered()
        menu.close()
        verify(susp.manualSusp1Min > 0)
        compare(menu.items[0].text, "Reset Zero")
        compare(c.chart.dirty, false)
        mouseClick(c.interactor, 0.5 * w, h / 2, Qt.RightButton)
        compare(shown, 2)
        menu.items[0].triggered()
        menu.close()
        compare(susp.manualSusp1Min, 0)
        menu.aboutToShow.disconnect(onShown)
        shot("stackview-v3-mtb-steps")
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
    }

    // A run opened over a narrowed window: whatever the load draws shows the new run over the
    // window the models read.
    function test_h_runOpenedOverANarrowWindow() {
        openRun("v3-mtb")
        SelecMgr.selectionFrom = 0.3
        SelecMgr.selectionTo = 0.4
        SelecMgr.updateModelsRanges()
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        var charts = []
        for (var n = 1; n <= 32; ++n) {
            if (row(n).visible)
                charts.push(chart(n).chart)
        }
        var painted = 0
        var astray = []
        var hooks = charts.map(function (c, i) {
            return function () {
                ++painted
                var model = Jol.run.mainData.model
                var span = model.timeTo - model.timeFrom
                var from = model.timeFrom + CppUiLogic.selectionFromAxis * span
                var to = model.timeFrom + CppUiLogic.selectionToAxis * span
                if (Math.abs(c.xMin - from) > 1e-9 * span || Math.abs(c.xMax - to) > 1e-9 * span)
                    astray.push("chart " + i + ": " + c.xMin + ".." + c.xMax + " over " + from + ".." + to)
            }
        })
        charts.forEach(function (c, i) { c.plotPainted.connect(hooks[i]) })
        openRun("v3-mtb", { samples: 30000, signal: "ride" })
        charts.forEach(function (c, i) { c.plotPainted.disconnect(hooks[i]) })
        verify(painted > 0)
        compare(astray, [])
        compare([SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis], [0, 1])
    }

    // One window change, however it is asked for, with or without a comparison run: every
    // shown chart is painted once, over the new window, and no chart takes the new window
    // before the figures of both runs over it are in.
    function test_h_oneRepaintPerSelection_data() {
        return [
            { tag: "drag", how: "drag", window: [0.2, 0.5], comparison: false },
            { tag: "zoom bar", how: "zoomBar", window: [0.5, 0.8], comparison: false },
            { tag: "lap", how: "lap", window: [0.3, 0.6], comparison: false },
            { tag: "drag with a comparison run", how: "drag", window: [0.2, 0.5], comparison: true }
        ]
    }
    function test_h_oneRepaintPerSelection(data) {
        // A ride: its figures differ from window to window.
        openRun("v3-mtb", { samples: 20000, signal: "ride" })
        var models = [Jol.run.mainData.model]
        if (data.comparison) {
            var loaded = 0
            var onLoaded = function () { ++loaded }
            Jol.run.comparData.controller.allCalculationsFinished.connect(onLoaded)
            Jol.run.comparData.controller.invokeRead(TestSupport.fileUrl(TestSupport.writeRunSpec(
                TestSupport.makeFolder("stack runs"), "Stack-compared", "v3-mtb", { samples: 30000, signal: "ride" })))
            tryVerify(function () { return loaded === 1 }, 60000)
            Jol.run.comparData.controller.allCalculationsFinished.disconnect(onLoaded)
            verify(Jol.run.comparData.isOpen)
            models.push(Jol.run.comparData.model)
        }
        var zoom = Fixture.byName(view, "zoomIndicator")
        if (data.how === "zoomBar") {
            // The bar moves a window as long as the one shown.
            SelecMgr.selectionFrom = 0.2
            SelecMgr.selectionTo = 0.5
            SelecMgr.updateModelsRanges()
        } else {
            SelecMgr.resetData()
        }
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })

        var names = ["susp1CompressionAvg", "susp1ReboundMax", "susp2CompressionAvg"]
        var figures = function () {
            var all = []
            models.forEach(function (m) { names.forEach(function (n) { all.push(m[n]) }) })
            return all
        }
        var before = figures()
        var charts = []
        for (var n = 1; n <= 32; ++n) {
            if (row(n).visible)
                charts.push(chart(n).chart)
        }
        verify(charts.length > 2, "charts shown: " + charts.length)
        // Per chart: its paints with the x range of each, and the figures at each change of its
        // x range.
        var paints = charts.map(function () { return [] })
        var seen = charts.map(function () { return [] })
        var hooks = charts.map(function (c, i) {
            return {
                painted: function () { paints[i].push(c.xMin + ".." + c.xMax) },
                moved: function () { seen[i].push(figures().join()) }
            }
        })
        charts.forEach(function (c, i) {
            c.plotPainted.connect(hooks[i].painted)
            c.xMinChanged.connect(hooks[i].moved)
            c.xMaxChanged.connect(hooks[i].moved)
        })

        if (data.how === "drag") {
            var target = chart(1).interactor
            mouseDrag(target, 0.2 * target.width, target.height / 2, 0.3 * target.width, 0)
        } else if (data.how === "zoomBar") {
            var bar = zoom.scrollBar
            mouseDrag(bar, 0.35 * bar.width, bar.height / 2, 0.3 * bar.width, 0)
        } else {
            var laps = Fixture.find(view, function (o) { return o.showRange !== undefined && o.lapText !== undefined })
            verify(laps)
            laps.showRange({ rangeStart: data.window[0], rangeEnd: data.window[1] })
        }
        tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
        charts.forEach(function (c, i) {
            c.plotPainted.disconnect(hooks[i].painted)
            c.xMinChanged.disconnect(hooks[i].moved)
            c.xMaxChanged.disconnect(hooks[i].moved)
        })

        fuzzyCompare(SelecMgr.selectionFromAxis, data.window[0], 0.01)
        fuzzyCompare(SelecMgr.selectionToAxis, data.window[1], 0.01)
        var after = figures()
        verify(after.join() !== before.join(), "the window's figures differ from the last window's")
        charts.forEach(function (c, i) {
            var label = "chart " + i + " (" + c.parent.objectName + ")"
            compare(paints[i], [c.xMin + ".." + c.xMax], label + " painted once, over the new window")
            verify(seen[i].length > 0, label + " moved")
            seen[i].forEach(function (f) { compare(f, after.join(), label + " moved with the new figures") })
        })
        if (data.comparison)
            Jol.run.comparData.isOpen = false
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
    }
}
