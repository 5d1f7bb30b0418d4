import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

Item {
    id: top
    width: 600
    height: 400

    readonly property string controlsFolder: "qrc:/SourceCode/QML/pInspection/Views/Suspension/Controls/"

    // A run model stand-in with the figures the compression and rebound rows read.
    QtObject {
        id: fakeModel
        property real susp2CompressionAvg: 101.26
        property real susp2CompressionMax: 402.04
        property real susp2ReboundAvg: -88.14
        property real susp2ReboundMax: -390.96
        property real susp2CompressionAccAvg: 12.34
        property real susp2CompressionAccMax: 45.66
        property real susp2ReboundAccAvg: -11.11
        property real susp2ReboundAccMax: -44.44
    }

    JolChartItem { id: series }

    SignalSpy {
        id: cycleSpy
        target: JolSM
        signalName: "updateViewCycle"
    }

    // The legend controls alone: figures, hidden empty cells, marker clicks, flag binding.
    TestCase {
        id: controls
        name: "SuspensionControls"
        when: windowShown

        function make(name, props) {
            var component = Qt.createComponent(top.controlsFolder + name + ".qml")
            compare(component.status, Component.Ready, component.errorString())
            var obj = component.createObject(top, props || {})
            verify(obj, name)
            return obj
        }

        function init() {
            series.avgValueInRange = 12.34
            series.maxValueInRange = 56.78
            series.minValueInRange = -3.25
            series.showAvgLineChart = false
            series.showMaxPointChart = false
            series.showMinPointChart = false
            series.showPosAvgLineChart = false
            series.showNegAvgLineChart = false
            cycleSpy.clear()
        }

        function test_allLoad_data() {
            return ["TitledPanel_Susp", "CheckButtonCircleWithValues", "CheckButtonCircleWith4Values",
                    "ComprReboundDataItem", "LabelWithValues", "ImuSectionHeader", "SectionTitle",
                    "S_Separator"].map(function (n) { return { tag: n, name: n } })
        }
        function test_allLoad(data) {
            TestSupport.clearWarnings()
            var obj = make(data.name, { width: 300 })
            verify(obj.height > 0)
            compare(TestSupport.warnings(), [])
            obj.destroy()
        }

        function test_valuesRow_data() {
            return [
                { tag: "average", cell: "leftCell", flag: "showAvgLineChart" },
                { tag: "maximum", cell: "rightCell", flag: "showMaxPointChart" }
            ]
        }
        // The default figures, and a click on a cell toggles its marker and runs the cycle.
        function test_valuesRow(data) {
            var row = make("CheckButtonCircleWithValues", { width: 300, text: "Fork", assignedChartItem: series })
            compare(row.leftText, "12.3")
            compare(row.rightText, "56.8")
            var cell = row[data.cell]
            verify(cell.visible)
            compare(cell.lit, false)
            mouseClick(cell)
            compare(series[data.flag], true)
            compare(cycleSpy.count, 1)
            verify(cell.markerOn)
            mouseClick(cell)
            compare(series[data.flag], false)
            compare(cycleSpy.count, 2)
            row.destroy()
        }

        // Without a series the cells are hidden and take no click; not clickable rows keep the
        // markers as they are.
        function test_cellsWithoutSeries() {
            var row = make("CheckButtonCircleWithValues", { width: 300 })
            compare(row.leftText, "")
            compare(row.leftCell.visible, false)
            compare(row.rightCell.visible, false)
            row.destroy()
            row = make("CheckButtonCircleWithValues", { width: 300, assignedChartItem: series, valuesClickable: false,
                                                         leftText: "1.0 bar", rightText: "" })
            verify(row.leftCell.visible)
            compare(row.rightCell.visible, false)
            mouseClick(row.leftCell)
            compare(series.showAvgLineChart, false)
            compare(cycleSpy.count, 0)
            row.destroy()
        }

        // The button writes its flag and follows it when it changes elsewhere.
        function test_flagBinding() {
            UiLogic.sImuAccXChecked = false
            var row = make("CheckButtonCircleWithValues", { width: 300, text: "X", flagName: "sImuAccXChecked" })
            compare(row.checked, false)
            mouseClick(row.button, 10, row.button.height / 2)
            compare(UiLogic.sImuAccXChecked, true)
            compare(row.checked, true)
            UiLogic.sImuAccXChecked = false
            compare(row.checked, false)
            UiLogic.sImuAccXChecked = true
            compare(row.checked, true)
            mouseClick(row.button, 10, row.button.height / 2)
            compare(UiLogic.sImuAccXChecked, false)
            row.destroy()
        }

        function test_fourValues() {
            var row = make("CheckButtonCircleWith4Values", { width: 400, text: "Acc 1", assignedChartItem: series,
                                                            negAvgText: "-1.5", posAvgText: "" })
            var texts = []
            for (var i = 0; i < 4; ++i) {
                var cell = row.cells.itemAt(i)
                texts.push(cell.visible ? cell.text : null)
                compare(cell.width, 0.15 * 400)
                compare(cell.enabled, false)
            }
            compare(texts, ["-3.3", "-1.5", null, "56.8"])
            // Each cell follows its own figure as it changes, one at a time.
            var cellTexts = function () {
                var now = []
                for (var k = 0; k < 4; ++k) {
                    var c = row.cells.itemAt(k)
                    now.push(c.visible ? c.text : null)
                }
                return now
            }
            row.posAvgText = "2.5"
            compare(cellTexts(), ["-3.3", "-1.5", "2.5", "56.8"])
            row.negAvgText = ""
            compare(cellTexts(), ["-3.3", null, "2.5", "56.8"])
            row.minText = "-4.0"
            row.maxText = "60.1"
            compare(cellTexts(), ["-4.0", null, "2.5", "60.1"])
            compare(row.cellTexts, ["-4.0", "", "2.5", "60.1"])
            row.destroy()
        }

        function test_comprRebound_data() {
            return [
                { tag: "velocity", type: "velocity", texts: ["101.3", "402.0", "-88.1", "-391.0"] },
                { tag: "acceleration", type: "acceleration", texts: ["12.3", "45.7", "-11.1", "-44.4"] }
            ]
        }
        function test_comprRebound(data) {
            var item = make("ComprReboundDataItem", { width: 300, chartType: data.type, suspNumber: 2,
                                                      model: fakeModel, assignedChartItem: series })
            compare(item.compressionRow.text, "Compression")
            compare(item.reboundRow.text, "Rebound")
            compare([item.compressionRow.leftText, item.compressionRow.rightText,
                     item.reboundRow.leftText, item.reboundRow.rightText], data.texts)
            var cells = [[item.compressionRow.leftCell, "showPosAvgLineChart"],
                         [item.compressionRow.rightCell, "showMaxPointChart"],
                         [item.reboundRow.leftCell, "showNegAvgLineChart"],
                         [item.reboundRow.rightCell, "showMinPointChart"]]
            for (var i = 0; i < cells.length; ++i) {
                mouseClick(cells[i][0])
                compare(series[cells[i][1]], true, cells[i][1])
                compare(cycleSpy.count, i + 1)
            }
            item.destroy()
        }

        // Hidden, the figures wait; shown again, they are the model's figures of now.
        function test_comprReboundFollowsWhileHidden_data() {
            return [
                { tag: "velocity", type: "velocity", texts: ["150.0", "402.0", "-88.1", "-12.5"] },
                { tag: "acceleration", type: "acceleration", texts: ["12.3", "45.7", "-0.5", "-44.4"] }
            ]
        }
        function test_comprReboundFollowsWhileHidden(data) {
            var holder = Qt.createQmlObject("import QtQuick 2.15; Item { width: 300; height: 200 }", top)
            var item = make("ComprReboundDataItem", { width: 300, chartType: data.type, suspNumber: 2,
                                                      model: fakeModel, assignedChartItem: series })
            item.parent = holder
            var texts = function () {
                return [item.compressionRow.leftText, item.compressionRow.rightText,
                        item.reboundRow.leftText, item.reboundRow.rightText]
            }
            var cells = function () {
                return [item.compressionRow.leftCell, item.compressionRow.rightCell,
                        item.reboundRow.leftCell, item.reboundRow.rightCell].map(function (c) {
                            return c.visible ? c.label.text : null
                        })
            }
            var saved = [fakeModel.susp2CompressionAvg, fakeModel.susp2ReboundMax,
                         fakeModel.susp2CompressionAccAvg, fakeModel.susp2ReboundAccAvg]
            holder.visible = false
            if (data.type === "velocity") {
                fakeModel.susp2CompressionAvg = 150
                fakeModel.susp2ReboundMax = -12.5
            } else {
                fakeModel.susp2ReboundAccAvg = -0.5
            }
            holder.visible = true
            compare(texts(), data.texts)
            compare(cells(), data.texts)
            fakeModel.susp2CompressionAvg = saved[0]
            fakeModel.susp2ReboundMax = saved[1]
            fakeModel.susp2CompressionAccAvg = saved[2]
            fakeModel.susp2ReboundAccAvg = saved[3]
            holder.destroy()
        }

        // Captions left empty are not shown; a cut title is whole in its tool tip.
        function test_panelCaptions() {
            var panel = make("TitledPanel_Susp", { width: 200, title: "External 100g acc. with a long name",
                                                   txt1: "", txt2: "" })
            var caption1 = Fixture.byName(panel, "caption1")
            var caption2 = Fixture.byName(panel, "caption2")
            compare(caption1.visible, false)
            compare(caption2.visible, false)
            panel.txt1 = "Time"
            verify(caption1.visible)
            compare(caption1.text, "Time")
            panel.destroy()
            panel = make("TitledPanel_Susp", { width: 300, title: "Speed" })
            compare(Fixture.byName(panel, "caption1").text, "Avg")
            compare(Fixture.byName(panel, "caption2").text, "Max")
            panel.destroy()
        }

        function test_panelTitleLines_data() {
            return [
                { tag: "short", title: "Speed", width: 240, twoLines: false },
                { tag: "long", title: "Acceleration - Suspension", width: 240, twoLines: true },
                { tag: "long without captions", title: "Acceleration - Suspension", width: 240, twoLines: false, noCaptions: true }
            ]
        }
        // A title too long for the space before the captions takes a line of its own and is
        // shown whole; the captions then stand on the line below, over their columns.
        function test_panelTitleLines(data) {
            var panel = make("TitledPanel_Susp", { width: data.width, title: data.title })
            if (data.noCaptions) {
                panel.txt1 = ""
                panel.txt2 = ""
            }
            var title = Fixture.byName(panel, "panelTitle")
            var caption1 = Fixture.byName(panel, "caption1")
            // Just wide enough for the long title on a line of its own.
            if (data.title.length > 10)
                panel.width = title.implicitWidth + 2 * UiSettings.spacing + 4
            compare(title.truncated, false)
            compare(title.text, data.title)
            if (!data.noCaptions) {
                compare(caption1.y >= title.y + title.height, data.twoLines)
                verify(title.x + title.width <= (data.twoLines ? panel.width : caption1.x))
            }
            panel.destroy()
        }

        function test_imuHeader() {
            var header = make("ImuSectionHeader", { width: 400 })
            var texts = []
            for (var i = 0; i < 4; ++i)
                texts.push(header.labels.itemAt(i).text)
            compare(texts, ["Min", "Avg-", "Avg+", "Max"])
            header.destroy()
        }
    }

    // The view in the real main window.
    TestCase {
        id: viewCase
        name: "SuspensionView"
        when: windowShown

        property var window: null
        property var page: null
        property var sideBar: null
        property var view: null
        readonly property var allFlags: ["internalImu", "internalGPS", "susp1", "susp2", "susp3", "susp4", "brake1",
            "brake2", "speed1", "speed2", "steering1", "extImu1", "extImu2", "pressure1", "pressure2", "leaningAngle",
            "extAcc100g1", "extAcc100g2", "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6",
            "extAcc100g7", "extAcc100g8", "extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4",
            "extAcc200g5", "extAcc200g6", "extAcc200g7", "extAcc200g8"]
        readonly property var defaultFlags: ["internalImu", "internalGPS", "susp1", "susp2", "brake1", "brake2", "speed1"]
        // Every check flag of the view with its initial value.
        readonly property var checkFlags: {
            var f = {}
            for (var n = 1; n <= 4; ++n) {
                f["stSusp" + n + "Checked"] = n <= 2
                f["svSusp" + n + "Checked"] = false
                f["saSusp" + n + "Checked"] = false
            }
            ["sSpeedSensor1Checked", "sSpeedSensor2Checked", "sSpeedGpsChecked", "sFBrakeChecked", "sRBrakeChecked",
             "sPressure1Checked", "sPressure2Checked", "steering1Checked", "steeringVelocity1Checked",
             "leaningAngleChecked"].forEach(function (k) { f[k] = false })
            ;["sImu", "sImuExt1", "sImuExt2"].forEach(function (p) {
                ["AccTot", "AccX", "AccY", "AccZ", "GyroX", "GyroY", "GyroZ"].forEach(function (a) {
                    f[p + a + "Checked"] = false
                })
            })
            for (var k = 1; k <= 8; ++k) {
                f["sExternalAcc100g" + k + "Checked"] = false
                f["sExternalAcc200g" + k + "Checked"] = false
            }
            return f
        }

        SignalSpy {
            id: finishedSpy
            target: Jol.run.mainData.controller
            signalName: "allCalculationsFinished"
        }
        SignalSpy {
            id: selectionSpy
            target: JolSM
            signalName: "startSelection"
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
            view = Fixture.byName(page, "suspensionView")
            verify(view)
            JolSM.switchView(JolViews.SuspensionView)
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
            for (var k in checkFlags)
                UiLogic[k] = checkFlags[k]
        }

        function chartComp() { return view.suspChart }
        function item(name) { return Fixture.byName(view.content, name) }

        // The flags are stored silently; their writer announces a batch.
        function setFlags(names) {
            for (var i = 0; i < allFlags.length; ++i)
                ChartsVisibMgr[allFlags[i]] = names.indexOf(allFlags[i]) >= 0
            ChartsVisibMgr.visibilityChanged()
        }

        // The series' visibility follows its flags once the round of changes has settled.
        function settle() {
            var all = chartComp().allSeries
            tryVerify(function () {
                for (var i = 0; i < all.length; ++i) {
                    if (all[i].visible !== all[i].shown)
                        return false
                }
                return true
            })
        }

        function openRun(kind) {
            var folder = TestSupport.makeFolder("suspension runs")
            // The ride, not the counting pattern: the figures are those of a plausible run.
            var path = TestSupport.writeRun(folder, "Susp-" + kind, kind, 20000, "ride")
            verify(path !== "", kind)
            finishedSpy.clear()
            sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
            finishedSpy.wait(60000)
            tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            tryCompare(SelecMgr, "_figuresPending", false)
        }

        function shot(name) {
            mouseMove(window.contentItem, 1, 1)
            verify(TestSupport.rendered(window.contentItem))
            var path = TestSupport.artifactDir + "/" + name + ".png"
            verify(TestSupport.grabWindow(window, path), path)
        }

        // The series of the chart against the table: order, columns, axis, colour, pen and the
        // averages taken from the model.
        function expectedSeries() {
            var rows = []
            var add = function (name, x, y, axis, colour, flag, extra) {
                var r = { name: name, x: x, y: y, axis: axis, colour: colour, flag: flag, area: false, dash: false }
                for (var k in extra || {})
                    r[k] = extra[k]
                rows.push(r)
            }
            add("brakefChartItem", "BrakeTime", "Brake1", "brakeAxis", "brake1_t", "sFBrakeChecked", { area: true })
            add("brakeRChartItem", "BrakeTime", "Brake2", "brakeAxis", "brake2_t", "sRBrakeChecked", { area: true })
            var n
            for (n = 1; n <= 4; ++n) {
                add("susp" + n + "ChartItem", "SuspensionTime", "Suspension" + n, "suspAxis", "susp" + n, "stSusp" + n + "Checked")
                add("susp" + n + "mmChartItem", "SuspensionTime", "Suspension" + n + "_mm", "suspAxismm", "susp" + n, "stSusp" + n + "Checked")
                add("susp" + n + "ChartItemWheel", "SuspensionTime", "Suspension" + n + "_Wheel", "suspAxis", "susp" + n, "stSusp" + n + "Checked")
                add("susp" + n + "mmChartItemWheel", "SuspensionTime", "Suspension" + n + "_Wheel_mm", "suspAxismm", "susp" + n, "stSusp" + n + "Checked")
            }
            for (n = 1; n <= 4; ++n) {
                var v = { dash: true, pos: "susp" + n + "CompressionAvg", neg: "susp" + n + "ReboundAvg" }
                add("susp" + n + "VelocityChartItem", "SuspensionTime", "SuspensionVelocity" + n, "suspVelocityAxis", "susp" + n, "svSusp" + n + "Checked", v)
                add("susp" + n + "VelocityWheelChartItem", "SuspensionTime", "SuspensionVelocity" + n + "_Wheel", "suspVelocityAxis", "susp" + n, "svSusp" + n + "Checked", v)
            }
            for (n = 1; n <= 4; ++n) {
                var a = { dash: true, pos: "susp" + n + "CompressionAccAvg", neg: "susp" + n + "ReboundAccAvg" }
                add("susp" + n + "AccelerationChartItem", "SuspensionAccelerationTime", "SuspensionAcceleration" + n, "suspAccelerationAxis", "susp" + n, "saSusp" + n + "Checked", a)
                add("susp" + n + "AccelerationWheelChartItem", "SuspensionAccelerationTime", "SuspensionAcceleration" + n + "_Wheel", "suspAccelerationAxis", "susp" + n, "saSusp" + n + "Checked", a)
            }
            add("speedChartItem", "SuspensionTime", "SensorSpeed1", "gpsSpeedAxis", "speedSensor1", "sSpeedSensor1Checked")
            add("speed2ChartItem", "SuspensionTime", "SensorSpeed2", "gpsSpeedAxis", "speedSensor2", "sSpeedSensor2Checked")
            add("gpsSpeedChartItem", "SuspensionTime", "GpsSpeed", "gpsSpeedAxis", "gpsSpeed", "sSpeedGpsChecked")
            add("imuChartItem", "InternalAccTime", "InternalAccTotal", "imuAxis", "internalAccTotal", "sImuAccTotChecked")
            ;["X", "Y", "Z"].forEach(function (c) {
                add("imuChartItem" + c, "InternalAccTime", "InternalAcc" + c, "imuAxisXYZ", "internalAcc" + c, "sImuAcc" + c + "Checked")
            })
            ;["X", "Y", "Z"].forEach(function (c) {
                add("imuChartItemGyro" + c, "InternalAccTime", "InternalGyro" + c, "imuAxisGyro", "internalGyro" + c, "sImuGyro" + c + "Checked")
            })
            add("pressure1ChartItem", "PressureTime1", "Pressure1", "pressureAxis", "pressure1", "sPressure1Checked")
            add("pressure2ChartItem", "PressureTime2", "Pressure2", "pressureAxis", "pressure2", "sPressure2Checked")
            for (var m = 1; m <= 2; ++m) {
                add("imuExt" + m + "ChartItem", "ExternalAccTime" + m, "ExternalAccTotal" + m, "imuAxis", "external" + m + "AccTotal", "sImuExt" + m + "AccTotChecked")
                ;["X", "Y", "Z"].forEach(function (c) {
                    add("imuExt" + m + "ChartItem" + c, "ExternalAccTime" + m, "ExternalAcc" + c + m, "imuAxisXYZ", "external" + m + "Acc" + c, "sImuExt" + m + "Acc" + c + "Checked")
                })
                ;["X", "Y", "Z"].forEach(function (c) {
                    add("imuExt" + m + "ChartItemGyro" + c, "ExternalAccTime" + m, "ExternalGyro" + c + m, "imuAxisGyro", "external" + m + "Gyro" + c, "sImuExt" + m + "Gyro" + c + "Checked")
                })
            }
            add("leaningAngleChartItem", "LeaningAngleTime", "LeaningAngle", "leaningAngleAxis", "leaningAngle", "leaningAngleChecked")
            add("steeringChartItem", "SteeringTime", "Steering", "steeringAxis", "steeringPos1", "steering1Checked")
            add("steeringVelocityChartItem", "SteeringTime", "SteeringVelocity", "steeringVelocityAxis", "steeringVelo1", "steeringVelocity1Checked")
            ;[100, 200].forEach(function (g) {
                for (var k = 1; k <= 8; ++k)
                    add("externalAcc" + g + "gChartItem" + k, "InternalAccTime", "ExternalAcc" + k + "_" + g + "g", "externalAcc" + g + "gAxis",
                        "externalAcc" + k + "_" + g + "g", "sExternalAcc" + g + "g" + k + "Checked")
            })
            return rows
        }

        function test_1_seriesTable() {
            var c = chartComp()
            var rows = expectedSeries()
            compare(rows.length, 79)
            compare(c.allSeries.length, 79)
            compare(c.interactor.chartItems.length, 79)
            // The chart paints its children in the order it finds them.
            var painted = []
            for (var i = 0; i < c.chart.children.length; ++i) {
                if (c.allSeries.indexOf(c.chart.children[i]) >= 0)
                    painted.push(c.chart.children[i].objectName)
            }
            compare(painted, rows.map(function (r) { return r.name }))
            for (i = 0; i < rows.length; ++i) {
                var r = rows[i]
                var s = c[r.name]
                verify(s, r.name)
                compare(s, c.allSeries[i], r.name)
                compare(s.model, Jol.run.mainData.model, r.name)
                compare(s.xColumn, DataFields[r.x], r.name)
                compare(s.yColumn, DataFields[r.y], r.name)
                compare(s.axis.objectName, r.axis, r.name)
                verify(Qt.colorEqual(s.chartColor, Palette[r.colour]), r.name)
                compare(s.chartType, r.area ? JolChartItem.AreaSeries : JolChartItem.LineSeries, r.name)
                compare(s.penStyle === Qt.CustomDashLine, r.dash, r.name)
                if (r.pos) {
                    compare(s.overridePosAvg, jolModelFigure(r.pos), r.name)
                    compare(s.overrideNegAvg, jolModelFigure(r.neg), r.name)
                }
                // Each series is drawn by its own check flag.
                var before = UiLogic[r.flag]
                UiLogic[r.flag] = false
                compare(s.shown, false, r.name)
                UiLogic[r.flag] = before
            }
        }

        function jolModelFigure(name) {
            return Jol.run.mainData.model[name]
        }

        function test_2_axes_data() {
            return [
                { tag: "suspAxis", pos: JolAxis.AxisLeft, label: "Fork/Shock use (%)", min: 0, max: 100, unit: "%", flag: "stSusp1Checked" },
                { tag: "suspAxismm", pos: JolAxis.AxisLeft, label: "Fork/Shock use (mm)", min: 0, max: 0, unit: "mm", flag: "stSusp1Checked", mm: true },
                { tag: "suspVelocityAxis", pos: JolAxis.AxisRight, label: "Fork/Shock speed (mm/s)", min: 0, max: 0, unit: "mm/s", flag: "svSusp1Checked", step: 1000 },
                { tag: "suspAccelerationAxis", pos: JolAxis.AxisRight, label: "Fork/Shock acceleration (m/s2)", min: -500, max: 500, unit: "m/s2", flag: "saSusp1Checked", step: 100, bottom: -500 },
                { tag: "gpsSpeedAxis", pos: JolAxis.AxisRight, label: "Speed (km/h)", min: 0, max: 50, unit: "km/h", flag: "sSpeedGpsChecked" },
                { tag: "imuAxis", pos: JolAxis.AxisRight, label: "IMU - Vectorial sum (g)", min: "imuMin", max: "imuMax", unit: "g", flag: "sImuAccTotChecked" },
                { tag: "imuAxisXYZ", pos: JolAxis.AxisRight, label: "Accelerometer (g)", min: -16, max: 16, unit: "g", flag: "sImuAccYChecked" },
                { tag: "imuAxisGyro", pos: JolAxis.AxisRight, label: "Gyroscope (°/s)", min: -250, max: 250, unit: "°/s", flag: "sImuGyroZChecked" },
                { tag: "brakeAxis", pos: JolAxis.AxisRight, label: "Brakes", min: 0, max: 1, unit: "", flag: "sRBrakeChecked", ticks: 2 },
                { tag: "pressureAxis", pos: JolAxis.AxisRight, label: "Pressure (bar)", min: 0, max: 8, unit: "bar", flag: "sPressure2Checked" },
                { tag: "leaningAngleAxis", pos: JolAxis.AxisRight, label: "Leaning angle (deg)", min: -100, max: 100, unit: "deg", flag: "leaningAngleChecked" },
                { tag: "steeringAxis", pos: JolAxis.AxisRight, label: "Steering (deg)", min: -100, max: 100, unit: "deg", flag: "steering1Checked" },
                { tag: "steeringVelocityAxis", pos: JolAxis.AxisRight, label: "Steering velocity (deg/s)", min: -1500, max: 1500, unit: "deg/s", flag: "steeringVelocity1Checked" },
                { tag: "externalAcc100gAxis", pos: JolAxis.AxisRight, label: "External 100g acc. (g)", min: 0, max: 0, unit: "g", flag: "sExternalAcc100g8Checked" },
                { tag: "externalAcc200gAxis", pos: JolAxis.AxisRight, label: "External 200g acc. (g)", min: 0, max: 0, unit: "g", flag: "sExternalAcc200g3Checked" }
            ]
        }

        // Captions, ranges and ticks without a run; each axis is shown exactly while one of its
        // series is.
        function test_2_axes(data) {
            setFlags(allFlags)
            var c = chartComp()
            var axis = Fixture.byName(c.chart, data.tag)
            verify(axis, data.tag)
            if (data.mm)
                CppUiLogic.suspTravelUnit = SuspTravelUnit.Millim
            UiLogic.stSusp1Checked = false
            UiLogic.stSusp2Checked = false
            compare(axis.visible, false)
            UiLogic[data.flag] = true
            compare(axis.visible, true)
            compare(axis.axisPosition, data.pos)
            compare(axis.showLabel, true)
            compare(axis.label, data.label)
            var model = Jol.run.mainData.model
            compare(axis.axisMin, typeof data.min === "string" ? model[data.min] : data.min)
            compare(axis.axisMax, typeof data.max === "string" ? model[data.max] : data.max)
            compare(axis.axisUnit, data.unit)
            if (data.step) {
                compare(axis.tickStyle, JolAxis.TickStepStyle)
                compare(axis.tickCount, data.step)
                compare(axis.bottomStartForTicks, data.bottom || 0)
            }
            if (data.ticks)
                compare(axis.tickCount, data.ticks)
            // Every other axis stays hidden.
            var shown = []
            for (var i = 0; i < c.chart.children.length; ++i) {
                var o = c.chart.children[i]
                if (o instanceof JolAxis && o.visible)
                    shown.push(o.objectName)
            }
            compare(shown, [data.tag])
            setFlags(defaultFlags)
        }

        function test_3_speedAxis_data() {
            return [
                { tag: "0", max: 0, expected: 50 },
                { tag: "51", max: 51, expected: 100 },
                { tag: "100", max: 100, expected: 100 },
                { tag: "149.5", max: 149.5, expected: 150 },
                { tag: "unchecked larger", max: 20, other: 260, expected: 50 }
            ]
        }
        function test_3_speedAxis(data) {
            var c = chartComp()
            UiLogic.sSpeedGpsChecked = true
            c.gpsSpeedChartItem.maxValueInRange = data.max
            c.speedChartItem.maxValueInRange = data.other || 0
            var axis = Fixture.byName(c.chart, "gpsSpeedAxis")
            compare(axis.axisMax, data.expected)
            c.gpsSpeedChartItem.maxValueInRange = 0
            c.speedChartItem.maxValueInRange = 0
        }

        // The travel axes reach the highest travel shown in the window: past 100 % (or past the
        // notes' travel in mm) where a bottom-out goes deeper; a series not drawn does not count.
        function test_3_travelAxes_data() {
            return [
                { tag: "% within the travel", unit: SuspTravelUnit.Percent, axis: "suspAxis", fork: 88.2, shock: 61, expected: 100 },
                { tag: "% fork past 100", unit: SuspTravelUnit.Percent, axis: "suspAxis", fork: 112.76, shock: 61, expected: 112.76 },
                { tag: "% shock past 100", unit: SuspTravelUnit.Percent, axis: "suspAxis", fork: 90, shock: 104.05, expected: 104.05 },
                { tag: "% hidden shock past 100", unit: SuspTravelUnit.Percent, axis: "suspAxis", fork: 90, shock: 130,
                  shockHidden: true, expected: 100 },
                { tag: "% not a number", unit: SuspTravelUnit.Percent, axis: "suspAxis", fork: NaN, shock: 20, expected: 100 },
                { tag: "mm fork past its travel", unit: SuspTravelUnit.Millim, axis: "suspAxismm", fork: 180.42, shock: 50,
                  expected: 180.42 }
            ]
        }
        function test_3_travelAxes(data) {
            setFlags(allFlags)
            var c = chartComp()
            CppUiLogic.suspTravelType = SuspTravelType.Suspension
            CppUiLogic.suspTravelUnit = data.unit
            UiLogic.stSusp1Checked = true
            UiLogic.stSusp2Checked = !data.shockHidden
            var mm = data.unit === SuspTravelUnit.Millim
            var fork = mm ? c.susp1mmChartItem : c.susp1ChartItem
            var shock = mm ? c.susp2mmChartItem : c.susp2ChartItem
            fork.maxValueInRange = data.fork
            shock.maxValueInRange = data.shock
            var axis = Fixture.byName(c.chart, data.axis)
            compare(axis.axisMax, data.expected)
            fork.maxValueInRange = 0
            shock.maxValueInRange = 0
            CppUiLogic.suspTravelUnit = SuspTravelUnit.Percent
            setFlags(defaultFlags)
        }

        function test_3_customScales_data() {
            return [
                { tag: "velocity", axis: "suspVelocityAxis", enabled: "custom_suspVelo_enabled", min: "suspVelo_min", max: "suspVelo_max" },
                { tag: "internal IMU", axis: "imuAxisXYZ", enabled: "custom_internalImu_enabled", min: "internalImu_min", max: "internalImu_max" },
                { tag: "100g", axis: "externalAcc100gAxis", enabled: "custom_externalAcc1Axis_100g_enabled", min: "externalAcc1Axis_100g_min", max: "externalAcc1Axis_100g_max" },
                { tag: "200g", axis: "externalAcc200gAxis", enabled: "custom_externalAcc1Axis_200g_enabled", min: "externalAcc1Axis_200g_min", max: "externalAcc1Axis_200g_max" }
            ]
        }
        // A scale the user set wins over the figures, and its removal gives them back.
        function test_3_customScales(data) {
            var axis = Fixture.byName(chartComp().chart, data.axis)
            var before = [axis.axisMin, axis.axisMax]
            var saved = [JolSettings[data.enabled], JolSettings[data.min], JolSettings[data.max]]
            JolSettings[data.min] = -123
            JolSettings[data.max] = 456
            JolSettings[data.enabled] = true
            compare([axis.axisMin, axis.axisMax], [-123, 456])
            JolSettings[data.enabled] = false
            compare([axis.axisMin, axis.axisMax], before)
            JolSettings[data.min] = saved[1]
            JolSettings[data.max] = saved[2]
            JolSettings[data.enabled] = saved[0]
        }

        function test_4_groups_data() {
            return [
                { tag: "bike", flags: ["susp1", "susp2", "speed1", "internalGPS", "internalImu", "brake1", "brake2"],
                  groups: ["travelGroup", "velocityGroup", "accelerationGroup", "speedGroup", "imuGroup", "brakeGroup"],
                  rows: ["travelRow1", "travelRow2", "speedRow1", "speedRowGps", "brakeRowFront", "brakeRowRear"],
                  hidden: ["travelRow3", "travelRow4", "velocityRows3", "accelerationRows3", "speedRow2"] },
                { tag: "quad without suspension 3", flags: ["susp1", "susp2", "susp4", "speed2"],
                  groups: ["travelGroup", "velocityGroup", "accelerationGroup", "speedGroup"],
                  rows: ["travelRow4", "velocityRows4", "accelerationRows4", "speedRow2"],
                  hidden: ["travelRow3", "velocityRows3", "accelerationRows3", "speedRow1", "speedRowGps"] },
                { tag: "everything", flags: allFlags,
                  groups: ["travelGroup", "velocityGroup", "accelerationGroup", "speedGroup", "imuGroup", "brakeGroup",
                           "pressureGroup", "extImuGroup1", "extImuGroup2", "steeringGroup", "leaningAngleGroup",
                           "extAcc100gGroup", "extAcc200gGroup"],
                  rows: ["travelRow3", "velocityRows3", "pressureRow1", "pressureRow2", "extAcc100gRow8", "extAcc200gRow1"],
                  hidden: [] },
                { tag: "one 200g accelerometer", flags: ["extAcc200g5"],
                  groups: ["extAcc200gGroup"], rows: ["extAcc200gRow5"], hidden: ["extAcc200gRow4"] }
            ]
        }
        // Groups in their order, each shown by its channel flags, and rows by their own.
        function test_4_groups(data) {
            setFlags(data.flags)
            var column = view.content.groups
            var shown = []
            for (var i = 0; i < column.children.length; ++i) {
                var g = column.children[i]
                if (g.visible && g.objectName !== "")
                    shown.push(g.objectName)
            }
            compare(shown, data.groups)
            data.rows.forEach(function (r) { verify(item(r).visible, r) })
            data.hidden.forEach(function (r) { verify(!item(r).visible, r) })
            setFlags(defaultFlags)
        }

        function test_5_labels_data() {
            var S = SuspTravelType.Suspension, W = SuspTravelType.Wheel
            return [
                { tag: "MTB suspension", run: "MTB", type: S, labels: ["Fork", "Shock", "Rear left", "Rear right"], title: "Travel - Suspension" },
                { tag: "MX wheel", run: "MX", type: W, labels: ["Front", "Rear", "Rear left", "Rear right"], title: "Travel - Wheel" },
                { tag: "QUAD", run: "QUAD", type: S, labels: ["Front left", "Front right", "Rear", "Rear right"], title: "Travel - Suspension" },
                { tag: "CAR wheel", run: "CAR", type: W, labels: ["Front left", "Front right", "Rear left", "Rear right"], title: "Travel - Wheel" }
            ]
        }
        function test_5_labels(data) {
            setFlags(allFlags)
            CppUiLogic.runType = data.run
            CppUiLogic.suspTravelType = data.type
            for (var n = 1; n <= 4; ++n)
                compare(item("travelRow" + n).text, data.labels[n - 1], "suspension " + n)
            compare(item("travelGroup").title, data.title)
            compare(item("velocityGroup").title, "Velocity - " + data.title.split(" - ")[1])
            compare(item("accelerationGroup").title, "Acceleration - " + data.title.split(" - ")[1])
            CppUiLogic.susp2Label = "Shock X"
            for (n = 1; n <= 4; ++n) {
                // Under "Wheel" the velocity and acceleration rows name the wheels as the travel
                // rows do; under "Suspension" they take the run's suspension labels.
                var expected = data.type === SuspTravelType.Wheel ? data.labels[n - 1]
                                                                  : CppUiLogic["susp" + n + "Label"]
                compare(item("velocityRow" + n).text, expected, "velocity " + n)
                compare(item("accelerationRow" + n).text, expected, "acceleration " + n)
            }
            if (data.type === SuspTravelType.Suspension)
                compare(item("velocityRow2").text, "Shock X")
            setFlags(defaultFlags)
        }

        function test_6_travelSwitch_data() {
            var S = SuspTravelType.Suspension, W = SuspTravelType.Wheel, P = SuspTravelUnit.Percent, M = SuspTravelUnit.Millim
            return [
                { tag: "suspension %", type: S, unit: P, names: ["susp%ChartItem"], axis: "suspAxis", velo: "susp%VelocityChartItem", acc: "susp%AccelerationChartItem" },
                { tag: "suspension mm", type: S, unit: M, names: ["susp%mmChartItem"], axis: "suspAxismm", velo: "susp%VelocityChartItem", acc: "susp%AccelerationChartItem" },
                { tag: "wheel %", type: W, unit: P, names: ["susp%ChartItemWheel"], axis: "suspAxis", velo: "susp%VelocityWheelChartItem", acc: "susp%AccelerationWheelChartItem" },
                { tag: "wheel mm", type: W, unit: M, names: ["susp%mmChartItemWheel"], axis: "suspAxismm", velo: "susp%VelocityWheelChartItem", acc: "susp%AccelerationWheelChartItem" }
            ]
        }
        // One travel series per checked suspension, the panel on it, the matching axis, and
        // the velocity and acceleration rows on the matching series.
        function test_6_travelSwitch(data) {
            setFlags(allFlags)
            var c = chartComp()
            for (var n = 1; n <= 4; ++n) {
                UiLogic["stSusp" + n + "Checked"] = n !== 3
                UiLogic["svSusp" + n + "Checked"] = true
                UiLogic["saSusp" + n + "Checked"] = true
            }
            CppUiLogic.suspTravelType = data.type
            CppUiLogic.suspTravelUnit = data.unit
            settle()
            var forms = ["susp%ChartItem", "susp%mmChartItem", "susp%ChartItemWheel", "susp%mmChartItemWheel"]
            for (n = 1; n <= 4; ++n) {
                var drawn = forms.filter(function (f) { return c[f.replace("%", n)].visible })
                compare(drawn, n === 3 ? [] : data.names, "suspension " + n)
                var expected = c[data.names[0].replace("%", n)]
                compare(item("travelRow" + n).assignedChartItem, expected)
                expected.avgValueInRange = 10 + n
                compare(item("travelRow" + n).leftText, (10 + n).toFixed(1))
                expected.avgValueInRange = 0
                compare(item("velocityFigures" + n).assignedChartItem, c[data.velo.replace("%", n)])
                compare(item("accelerationFigures" + n).assignedChartItem, c[data.acc.replace("%", n)])
                verify(c[data.velo.replace("%", n)].visible)
                verify(c[data.acc.replace("%", n)].visible)
            }
            var other = data.axis === "suspAxis" ? "suspAxismm" : "suspAxis"
            verify(Fixture.byName(c.chart, data.axis).visible)
            verify(!Fixture.byName(c.chart, other).visible)
            setFlags(defaultFlags)
        }

        // The brake group and axes by the kinds the run's brakes were converted in: a brake of
        // another unit than the brake axis is drawn on an axis of its own.
        function test_7_brakes_data() {
            var v3 = function (mode) { return { kind: "v3-mtb", options: { samples: 2000, samplingMode: mode } } }
            return [
                { tag: "PRESSURE", run: v3("PRESSURE"), title: "Brake pressure", caption: "Pressure", front: "12.3 bar",
                  rear: "4.0 bar", axis: "Brake pressure (bar)", unit: " bar", max: 12.34, own: null },
                { tag: "HALTRIVE", run: v3("HALTRIVE"), title: "Haltrive", caption: "Torque", front: "12.3 Nm",
                  rear: "4.0 Nm", axis: "Haltrive (Nm)", unit: " Nm", max: 12.34, own: null },
                { tag: "DIGITAL", run: v3("DIGITAL"), title: "Brakes", caption: "Time", front: null, rear: null,
                  axis: "Brakes", unit: "", max: 1, own: null },
                // Brake 1 a switch, brake 2 a pressure.
                { tag: "DIGITAL and PRESSURE",
                  run: { kind: "pro8", options: { samples: 2000, sensorTypes: [1, 2, 5, 14, 21, 0, 0, 0] } },
                  title: "Brakes", caption: "", front: null, rear: "4.0 bar", axis: "Brake pressure (bar)", unit: " bar",
                  max: 9, own: { axis: "Brakes", unit: "" } }
            ]
        }
        function test_7_brakes(data) {
            var path = TestSupport.writeRunSpec(TestSupport.makeFolder("suspension runs"), "Susp-brakes-" + data.tag,
                                                data.run.kind, data.run.options)
            verify(path !== "", data.tag)
            finishedSpy.clear()
            sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
            finishedSpy.wait(60000)
            tryVerify(function () { return Jol.run.mainData.isOpen && JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            setFlags(defaultFlags)
            var c = chartComp()
            c.brakefChartItem.avgValueInRange = 12.34
            c.brakefChartItem.maxValueInRange = 12.34
            c.brakeRChartItem.avgValueInRange = 4
            c.brakeRChartItem.maxValueInRange = 9
            var group = item("brakeGroup")
            compare(group.title, data.title)
            compare(group.txt1, data.caption)
            compare(group.txt2, "")
            var front = item("brakeRowFront")
            var rear = item("brakeRowRear")
            var model = Jol.run.mainData.model
            compare(front.leftText, data.front !== null ? data.front : model.frontBrakeTotalTime.toFixed(1) + "s")
            compare(rear.leftText, data.rear !== null ? data.rear : model.rearBrakeTotalTime.toFixed(1) + "s")
            compare(front.rightCell.visible, false)
            compare(front.leftCell.enabled, false)
            var axis = Fixture.byName(c.chart, "brakeAxis")
            compare(axis.label, data.axis)
            compare(axis.axisUnit, data.unit)
            compare(axis.axisMax, data.max)
            compare(c.brakeRChartItem.axis, axis)
            var own = Fixture.byName(c.chart, "brakeOwnAxis")
            if (data.own === null) {
                compare(c.brakefChartItem.axis, axis)
                verify(!own.visible)
            } else {
                compare(c.brakefChartItem.axis, own)
                compare(own.label, data.own.axis)
                compare(own.axisUnit, data.own.unit)
                compare(own.axisMax, 1)
            }
            ;[c.brakefChartItem, c.brakeRChartItem].forEach(function (s) {
                s.avgValueInRange = 0
                s.maxValueInRange = 0
            })
        }

        // Steering position: the larger reach, each end first rounded; pressure: average and
        // maximum.
        function test_8_otherFigures() {
            setFlags(allFlags)
            var c = chartComp()
            c.steeringChartItem.maxValueInRange = 12.34
            c.steeringChartItem.minValueInRange = -12.36
            compare(item("steeringRow").rightText, "12.4")
            c.steeringChartItem.minValueInRange = -12.34
            compare(item("steeringRow").rightText, "12.3")
            c.pressure1ChartItem.avgValueInRange = 3.21
            c.pressure1ChartItem.maxValueInRange = 6.54
            compare(item("pressureRow1").leftText, "3.2")
            compare(item("pressureRow1").rightText, "6.5")
            // External units: no averages by sign of their own.
            var ext = item("sImuExt1AccXRow")
            compare(ext.negAvgText, "")
            compare(ext.posAvgText, "")
            compare(ext.assignedChartItem, c.imuExt1ChartItemX)
            var internal = item("sImuGyroYRow")
            // The figure of the run open, "-" when it has none.
            var negAvg = Jol.run.mainData.model.internalGyroNegativeAvgY
            compare(internal.negAvgText, isFinite(negAvg) ? negAvg.toFixed(1) : "-")
            compare(internal.assignedChartItem, c.imuChartItemGyroY)
            ;[c.steeringChartItem, c.pressure1ChartItem].forEach(function (s) {
                s.avgValueInRange = 0; s.maxValueInRange = 0; s.minValueInRange = 0
            })
            setFlags(defaultFlags)
        }

        function menuLayout() {
            var menu = chartComp().zeroMenu
            var out = []
            for (var i = 0; i < menu.items.length; ++i) {
                var e = menu.items[i]
                if (e.visible)
                    out.push(e.separator ? "-" : e.text)
            }
            return out
        }

        function test_9_menu_data() {
            return [
                { tag: "defaults", flags: defaultFlags, checks: [],
                  items: ["Apply fork zero", "Apply shock zero"] },
                { tag: "nothing checked", flags: defaultFlags, checks: [], unchecks: ["stSusp1Checked", "stSusp2Checked"],
                  items: [] },
                { tag: "accelerometers checked but absent", flags: defaultFlags,
                  checks: ["sExternalAcc100g1Checked", "sExternalAcc200g2Checked"], items: ["Apply fork zero", "Apply shock zero"] },
                { tag: "accelerometers", flags: ["susp1", "extAcc100g1", "extAcc200g7"], unchecks: ["stSusp1Checked"],
                  checks: ["sExternalAcc100g3Checked", "sExternalAcc100g1Checked", "sExternalAcc200g8Checked"],
                  items: ["Apply shock zero", "-", "Apply zero ext. accelerometer 100g 1", "Apply zero ext. accelerometer 100g 3",
                          "-", "Apply zero ext. accelerometer 200g 8"] },
                { tag: "200g only", flags: ["extAcc200g1"], unchecks: ["stSusp1Checked", "stSusp2Checked"],
                  checks: ["sExternalAcc200g1Checked"], items: ["-", "Apply zero ext. accelerometer 200g 1"] }
            ]
        }
        // Items in their order, shown by the checks and the accelerometers present.
        function test_9_menu(data) {
            setFlags(data.flags)
            ;(data.unchecks || []).forEach(function (k) { UiLogic[k] = false })
            data.checks.forEach(function (k) { UiLogic[k] = true })
            compare(menuLayout(), data.items)
            compare(chartComp().zeroMenu.items.length, 20)
            setFlags(defaultFlags)
        }

        // A right press stores its ratio of the plot and opens the menu; the fork and shock zero
        // are applied at that ratio and removed with the reset; the window stays.
        function test_a_suspensionZero() {
            openRun("v3-mtb")
            var c = chartComp()
            var susp = Jol.run.mainData.suspensionData
            var menu = c.zeroMenu
            var shown = 0
            var onShown = function () { ++shown }
            menu.aboutToShow.connect(onShown)
            mouseClick(c.interactor, 0.25 * c.interactor.width, c.interactor.height / 2, Qt.RightButton)
            compare(shown, 1)
            menu.close()
            menu.aboutToShow.disconnect(onShown)
            fuzzyCompare(UiLogic.relativeVal, 0.25, 0.01)
            var entries = [{ item: menu.items[0], zero: "manualSusp1Min", name: "fork" },
                           { item: menu.items[1], zero: "manualSusp2Min", name: "shock" }]
            entries.forEach(function (e) {
                compare(susp[e.zero], 0)
                compare(e.item.text, "Apply " + e.name + " zero")
                UiLogic.relativeVal = 0.5
                selectionSpy.clear()
                e.item.triggered()
                verify(susp[e.zero] > 0, e.name)
                compare(e.item.text, "Reset " + e.name + " zero")
                tryCompare(SelecMgr, "_figuresPending", false)
                compare(selectionSpy.count, 1)
                compare(SelecMgr.selectionFromAxis, 0)
                compare(SelecMgr.selectionToAxis, 1)
                e.item.triggered()
                compare(susp[e.zero], 0)
                compare(e.item.text, "Apply " + e.name + " zero")
                tryCompare(SelecMgr, "_figuresPending", false)
                compare(selectionSpy.count, 2)
            })
        }

        // The accelerometer zeros toggle: the reset passes 0, a second apply removes the zero.
        function test_b_accelerometerZero() {
            openRun("pro8")
            var acc = Jol.run.mainData.accelerometerData
            var menu = chartComp().zeroMenu
            var rows = [{ range: 100, k: 1, index: 3 }, { range: 200, k: 1, index: 12 }]
            rows.forEach(function (r) {
                verify(ChartsVisibMgr["extAcc" + r.range + "g" + r.k], "present")
                UiLogic["sExternalAcc" + r.range + "g" + r.k + "Checked"] = true
                var entry = menu.items[r.index]
                verify(entry.visible)
                var zero = "extAcc" + r.range + "gApplyZero" + r.k
                compare(acc[zero], 0)
                compare(entry.text, "Apply zero ext. accelerometer " + r.range + "g " + r.k)
                UiLogic.relativeVal = 0.3
                selectionSpy.clear()
                entry.triggered()
                verify(acc[zero] !== 0)
                compare(entry.text, "Reset zero ext. accelerometer " + r.range + "g " + r.k)
                tryCompare(SelecMgr, "_figuresPending", false)
                compare(selectionSpy.count, 1)
                entry.triggered()
                compare(acc[zero], 0)
                compare(entry.text, "Apply zero ext. accelerometer " + r.range + "g " + r.k)
                // Applied twice at the same place: the second call removes it.
                acc["setExtAcc" + r.range + "gApplyZero"](r.k - 1, 0.3)
                acc["setExtAcc" + r.range + "gApplyZero"](r.k - 1, 0.3)
                compare(acc[zero], 0)
            })
        }

        // The reactions to the state machine: the window figures of every series (the whole-run
        // ones where the view keeps them), the row counts on a new selection, dirty charts.
        function test_c_stateMachine() {
            openRun("v3-car")
            var c = chartComp()
            var all = c.allSeries
            var wholeOnConfigure = ["steeringChartItem", "steeringVelocityChartItem"]
            for (var k = 1; k <= 8; ++k)
                wholeOnConfigure.push("externalAcc100gChartItem" + k, "externalAcc200gChartItem" + k)
            var reset = function () {
                all.forEach(function (s) { s.avgValue = NaN; s.avgValueInRange = NaN })
                c.chart.dirty = false
            }
            var check = function (whole, both) {
                all.forEach(function (s) {
                    var w = whole.indexOf(s.objectName) >= 0
                    var b = both.indexOf(s.objectName) >= 0
                    compare(isNaN(s.avgValue), !w, s.objectName + " whole run")
                    compare(isNaN(s.avgValueInRange), w && !b, s.objectName + " window")
                })
                verify(c.chart.dirty)
            }
            TestSupport.clearWarnings()
            reset()
            JolSM.suspView.configureCharts("cfg")
            check(wholeOnConfigure, [])
            verify(TestSupport.debugLines().indexOf("configuring charts cfg") >= 0)
            reset()
            all.forEach(function (s) { s.dataSize = 7 })
            JolSM.suspView.applySelection("")
            // The steering velocity's window figures as well: its legend row shows them.
            check(["steeringVelocityChartItem"], ["steeringVelocityChartItem"])
            var model = Jol.run.mainData.model
            all.forEach(function (s) { compare(s.dataSize, model.getColumnLimit(s.xColumn), s.objectName) })
            verify(c.susp1ChartItem.dataSize > 0)
            JolSM.suspView.updateCharts("")
            compare(c.chart.dirty, false)
        }

        // A value cell toggles its marker and runs the view's whole cycle.
        function test_d_valueCellClick() {
            openRun("v3-mtb")
            var row = item("travelRow1")
            var series = chartComp().susp1ChartItem
            compare(row.assignedChartItem, series)
            series.showAvgLineChart = false
            var cycles = 0
            var onCycle = function () { ++cycles }
            JolSM.updateViewCycle.connect(onCycle)
            mouseClick(row.leftCell)
            JolSM.updateViewCycle.disconnect(onCycle)
            compare(cycles, 1)
            verify(series.showAvgLineChart)
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            compare(chartComp().chart.dirty, false)
            verify(row.leftCell.lit)
            mouseClick(row.leftCell)
            verify(!series.showAvgLineChart)
        }

        function test_e_runs_data() {
            return ["v3-mtb", "v3-car", "pro8", "calderun", "v3-haltrive"].map(function (k) { return { tag: k, kind: k } })
        }
        // Each kind of run drawn over the whole run and over a quarter of it, the figures of
        // the panel those of its series, the travel within the notes' travel.
        function test_e_runs(data) {
            openRun(data.kind)
            var c = chartComp()
            var model = Jol.run.mainData.model
            verify(view.visible)
            compare(c.chart.dirty, false)
            fuzzyCompare(c.chart.xMin, model.timeFrom, 1e-9)
            fuzzyCompare(c.chart.xMax, model.timeTo, 1e-9)
            verify(c.susp1ChartItem.dataSize > 0)
            verify(c.susp1ChartItem.visible)
            var row = item("travelRow1")
            verify(row.visible)
            compare(row.leftText, c.susp1ChartItem.avgValueInRange.toFixed(1))
            compare(row.rightText, c.susp1ChartItem.maxValueInRange.toFixed(1))
            // Every suspension the run carries travels within its full travel.
            for (var n = 1; n <= 4; ++n) {
                if (!ChartsVisibMgr["susp" + n])
                    continue
                var travel = c["susp" + n + "ChartItem"]
                travel.updateAgregate()
                verify(travel.dataSize > 0, "suspension " + n)
                verify(travel.maxValue > 0 && travel.maxValue <= 100, "suspension " + n + ": " + travel.maxValue + " %")
            }
            if (ChartsVisibMgr.steering1) {
                // The steering rows show the window figures of their series.
                var velocity = c.steeringVelocityChartItem
                verify(velocity.dataSize > 0)
                verify(velocity.maxValueInRange > velocity.minValueInRange, "steering velocity over the window")
                compare(item("steeringVelocityRow").leftText, velocity.avgValueInRange.toFixed(1))
                compare(item("steeringVelocityRow").rightText, velocity.maxValueInRange.toFixed(1))
            }
            if (data.kind === "v3-haltrive") {
                compare(item("brakeGroup").title, "Haltrive")
                verify(item("brakeRowFront").leftText.indexOf(" Nm") > 0)
            }
            shot("suspension-" + data.kind)

            SelecMgr.selectionFrom = 0.25
            SelecMgr.selectionTo = 0.5
            SelecMgr.updateModelsRanges()
            tryCompare(SelecMgr, "_figuresPending", false)
            var d = model.timeTo - model.timeFrom
            fuzzyCompare(c.chart.xMin, model.timeFrom + 0.25 * d, 1e-9)
            fuzzyCompare(c.chart.xMax, model.timeFrom + 0.5 * d, 1e-9)
            compare(c.chart.dirty, false)
            compare(row.leftText, c.susp1ChartItem.avgValueInRange.toFixed(1))
            SelecMgr.resetData()
            tryCompare(SelecMgr, "_figuresPending", false)
        }

        // A timing device's run carries no suspension: with only the travel ticked, the chart
        // ticks a series the run carries (its wheel speed) and shows its value axis, three
        // labels or more within it, instead of no value axis at all.
        function test_e2_runWithoutTheTickedSeries() {
            openRun("chr-v11")
            // The generated timing device's notes name suspension travels without sensors: the
            // program says it computes no travel from them, which is no concern of this chart.
            TestSupport.warnings().forEach(function (w) {
                verify(w.indexOf("travel not computed") >= 0 || w.indexOf("This plugin does not support ") === 0, w)
            })
            TestSupport.clearWarnings()
            var c = chartComp()
            verify(!ChartsVisibMgr.susp1 && !ChartsVisibMgr.susp2)
            verify(c.anyShown(c.allSeries), "the chart draws none of the run's series")
            compare(UiLogic.sSpeedSensor1Checked, ChartsVisibMgr.speed1)
            JolSM.updateViewCycle()
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            var shownAxes = []
            for (var i = 0; i < c.chart.children.length; ++i) {
                var o = c.chart.children[i]
                if (o instanceof JolAxis && o.visible)
                    shownAxes.push(o)
            }
            verify(shownAxes.length > 0, "no value axis")
            c.chart.dirty = true
            c.chart.updateChart()
            var labels = c.chart.tickLabels().y
            compare(labels.length, shownAxes.length)
            for (i = 0; i < labels.length; ++i) {
                verify(labels[i].length >= 3, shownAxes[i].objectName + ": " + JSON.stringify(labels[i]))
                labels[i].forEach(function (l) {
                    var v = parseFloat(l)
                    verify(v >= shownAxes[i].axisMin - 1e-9 && v <= shownAxes[i].axisMax + 1e-9, l)
                })
            }
            shot("suspension-timing-device")
        }

        // A five-unit run with every series checked, kept as a picture.
        function test_f_everySeries() {
            openRun("pro8")
            for (var k in checkFlags)
                UiLogic[k] = true
            settle()
            JolSM.updateViewCycle()
            tryVerify(function () { return JolSM.activeState === "idle" && !SelecMgr._figuresPending })
            var c = chartComp()
            // Every series of the run is more rows than the chart paints at once: the picture
            // comes from the pool.
            tryVerify(function () { return !c.chart.painting }, 60000)
            compare(c.chart.dirty, false)
            verify(c.chart.plotArea.width > 100, "plot width " + c.chart.plotArea.width)
            shot("suspension-pro8-every-series")
            // The legend's last groups, the external units and accelerometers.
            var legend = view.content.legend
            verify(legend.contentHeight > legend.height)
            legend.contentY = legend.contentHeight - legend.height
            shot("suspension-pro8-legend-end")
            legend.contentY = 0
        }
    }
}
