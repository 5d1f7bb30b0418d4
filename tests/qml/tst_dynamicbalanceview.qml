import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture
import "StrokeViewsFixture.js" as Views

// The dynamic balance view of the real main window on a generated run: the balance labels,
// the x axis by travel choice and notes, the per-half fits with and without synchronisation,
// the legend and the dialogs' zoom steps.
TestCase {
    id: testCase
    name: "DynamicBalanceView"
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
        view = Fixture.byName(page, "dynamicBalanceView")
        verify(view)
        waitForRendering(window.contentItem)
        Views.openRun(testCase, ctx, finishedSpy, TestSupport, "v3-mtb", 20000)
        Views.showView(testCase, ctx, JolViews.DynamicBalanceView, view)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        ctx.window.destroy()
    }

    function init() {
        CppUiLogic.suspTravelType = SuspTravelType.Suspension
        CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
        UiLogic.dynamicBalanceSusp1Checked = true
        UiLogic.dynamicBalanceSusp2Checked = true
        UiLogic.dynBalanceSyncSelec = false
        UiLogic.dynPositionSyncSelec = false
    }

    function pageChart(name) {
        return Fixture.byName(view.contentLoader.item, name)
    }

    function shot(window, name) {
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/" + name + ".png"))
    }

    // Slopes of the fits of suspension 1 and 2 (upper halves), lower halves at slope 1.
    function test_1_balanceLabels_data() {
        return [
            { tag: "rear flatter", front: 2.0, rear: 1.5, text: "Rear\n-25.00%", line: true },
            { tag: "equal", front: 1.2, rear: 1.2, text: "Rear\n0.00%", line: true },
            { tag: "rear steeper", front: 1.0, rear: 1.5, text: "Rear\n50.00%", line: true },
            { tag: "front flat", front: 0, rear: 1.5, text: "Rear\n-", line: true },
            { tag: "front not finite", front: NaN, rear: 1.5, text: "Rear\n-", line: false }
        ]
    }

    function test_1_balanceLabels(data) {
        var chart = pageChart("dynamicBalanceChart")
        var top = Fixture.byName(chart, "balanceTopLabel")
        var bottom = Fixture.byName(chart, "balanceBottomLabel")
        chart.applyFits(Qt.point(data.front, 10), Qt.point(1, 0), Qt.point(data.rear, 20), Qt.point(1, 0))
        compare(top.text, data.text)
        compare(bottom.text, "Rear\n0.00%")
        verify(top.visible)
        compare(chart.fitTop1.visible, data.line)
        compare(chart.fitTop2.visible, true)
        // The rear label sits at the height of the rear line's right end.
        compare(top.xCoord, Math.trunc(chart.chart.xMax * data.rear + 20))
        UiLogic.dynamicBalanceSusp1Checked = false
        UiLogic.dynamicBalanceSusp2Checked = false
        verify(!top.visible)
        verify(!chart.fitTop2.visible)
        UiLogic.dynamicBalanceSusp2Checked = true
        verify(top.visible)
        chart.renderJolChart()
    }

    function test_2_xAxisByTravel_data() {
        return [
            { tag: "percent", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Percent, max: 100 },
            { tag: "wheel millimetres", type: SuspTravelType.Wheel, unit: SuspTravelUnit.Millim, max: 150 },
            { tag: "suspension millimetres", type: SuspTravelType.Suspension, unit: SuspTravelUnit.Millim, max: 100 }
        ]
    }

    function test_2_xAxisByTravel(data) {
        var notes = ctx.page.jolNotesData.suspWheelSection
        var front = notes[0].suspTravel
        // Front 100 mm, rear suspension 65 mm, rear wheel 150 mm.
        notes[0].suspTravel = 100
        compare(notes[1].suspTravel, 65)
        compare(notes[1].wheelTravel, 150)
        CppUiLogic.suspTravelType = data.type
        CppUiLogic.suspTravelUnit = data.unit
        compare(pageChart("dynamicBalanceChart").chart.xMax, data.max)
        compare(pageChart("dynamicPositionChart").chart.xMax, data.max)
        notes[0].suspTravel = front
    }

    function test_3_fitsFollowSynchronisation() {
        // The travel changes before recompute the distributions as tasks: their figures first.
        tryCompare(SelecMgr, "_figuresPending", false)
        var chart = pageChart("dynamicBalanceChart")
        var model = ctx.page.jolModel
        var n = model.getColumnLimit(DataFields.SuspCompressReboundLengthAbs1)
        verify(n > 10, "strokes: " + n)
        var x1 = DataFields.SuspCompressReboundLengthAbs1
        var y1 = DataFields.SuspCompressReboundMaxVelocity1
        var x2 = DataFields.SuspCompressReboundLengthAbs2
        var y2 = DataFields.SuspCompressReboundMaxVelocity2

        chart.renderJolChart()
        var whole = model.getBestFitForColumnsPerHalf(x1, y1, 0, n)
        compare(chart.fitTop1.a, whole.x)
        compare(chart.fitTop1.b, whole.y)

        SelecMgr.selectionFrom = 0.5
        SelecMgr.selectionTo = 1
        SelecMgr.updateModelsRanges()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
        // Without synchronisation the fits keep the whole run.
        compare(chart.fitTop1.a, whole.x)

        mouseClick(Fixture.byName(chart, "syncButton"))
        compare(UiLogic.dynBalanceSyncSelec, true)
        var from = Math.trunc(SelecMgr.selectionFromAxis * n)
        var half = model.getBestFitForColumnsPerHalf(x1, y1, from, n)
        verify(half.x !== whole.x)
        tryCompare(chart.fitTop1, "a", half.x)
        compare(chart.chart.syncSelection, true)
        compare(chart.fitTop1.b, half.y)
        var lower = model.getBestFitForColumnsPerHalf(x1, y1, from, n, false)
        compare(chart.fitBottom1.a, lower.x)
        // Suspension 2 uses the same row numbers.
        var rear = model.getBestFitForColumnsPerHalf(x2, y2, from, n)
        compare(chart.fitTop2.a, rear.x)
        compare(chart.comprBalanceTop, -(1 - rear.x / half.x) * 100)
        // The position chart has its own flag.
        compare(pageChart("dynamicPositionChart").chart.syncSelection, false)
        shot(ctx.window, "dynamicbalance-sync")

        mouseClick(Fixture.byName(chart, "syncButton"))
        tryCompare(chart.fitTop1, "a", whole.x)
        SelecMgr.resetData()
        tryCompare(SelecMgr, "_figuresPending", false)
        tryCompare(JolSM, "activeState", "idle")
    }

    function test_4_legend() {
        var panel = Fixture.byName(view, "dynamicBalanceSuspPanel")
        var texts = []
        for (var k = 1; k <= 4; ++k) {
            var button = Fixture.byName(panel, "legend_dynamicBalanceSusp" + k + "Checked")
            if (button.parent.visible)
                texts.push(button.text)
        }
        compare(texts, ["Fork", "Shock"])
        var first = Fixture.byName(panel, "legend_dynamicBalanceSusp1Checked")
        mouseClick(first)
        compare(UiLogic.dynamicBalanceSusp1Checked, false)
        var series = Fixture.byName(pageChart("dynamicBalanceChart"), "series1")
        tryCompare(series, "visible", false)
        verify(!pageChart("dynamicBalanceChart").fitTop1.visible)
        UiLogic.dynamicBalanceSusp1Checked = true
        compare(first.checked, true)
    }

    // The configurations a chart answers: the balance chart any, the position chart those
    // of the travel choices only.
    function test_6_configurationNames_data() {
        return [
            { tag: "balance, travel", chart: "dynamicBalanceChart", name: "travel", dirty: true },
            { tag: "balance, stroke-length hide-zero", chart: "dynamicBalanceChart", name: "hide_zero_strokeLength", dirty: true },
            { tag: "position, suspension", chart: "dynamicPositionChart", name: "suspension", dirty: true },
            { tag: "position, leverage", chart: "dynamicPositionChart", name: "leverage", dirty: true },
            { tag: "position, stroke-length hide-zero", chart: "dynamicPositionChart", name: "hide_zero_strokeLength", dirty: false }
        ]
    }

    function test_6_configurationNames(data) {
        var chart = pageChart(data.chart)
        chart.updateJolChart()
        compare(chart.chart.dirty, false)
        JolSM.dynamicBalanceView.configureCharts(data.name)
        compare(chart.chart.dirty, data.dirty)
        JolSM.dynamicBalanceView.updateCharts(data.name)
        compare(chart.chart.dirty, false)
    }

    function test_5_dialogZoomSteps_data() {
        return [
            { tag: "balance", dialog: "balanceDialog" },
            { tag: "position", dialog: "positionDialog" }
        ]
    }

    function test_5_dialogZoomSteps(data) {
        var dialog = view[data.dialog]
        dialog.open()
        tryVerify(function () { return dialog.chart && dialog.chart.visible })
        var chart = dialog.chart
        var zoom = Fixture.byName(dialog.contentItem, "zoomPanel")
        var xMax = chart.xMaxValue
        var yMax = chart.velocityMaxValue
        var yMin = chart.velocityMinValue
        compare(chart.chart.xMax, xMax)
        zoom.xZoomPlus()
        compare(chart.chart.xMax, xMax - 10)
        zoom.xZoomMinus()
        zoom.xZoomMinus()
        compare(chart.chart.xMax, xMax + 10)
        zoom.xZoomReset()
        compare(chart.chart.xMax, xMax)
        for (var i = 0; i < 11; ++i)
            zoom.xZoomPlus()
        compare(chart.chart.xMax, 10)
        zoom.xZoomReset()

        zoom.yZoomPlus()
        compare([chart.axis.axisMin, chart.axis.axisMax], [yMin + 200, yMax - 200])
        zoom.yZoomMinus()
        zoom.yZoomMinus()
        compare([chart.axis.axisMin, chart.axis.axisMax], [yMin - 200, yMax + 200])
        zoom.yZoomReset()
        compare([chart.axis.axisMin, chart.axis.axisMax], [yMin, yMax])
        verify(yMax > 200)
        shot(dialog, "dialog-" + data.tag)
        dialog.close()
    }
}
