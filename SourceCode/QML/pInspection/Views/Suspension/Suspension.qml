import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../Interactors"
import "../StackView"
import "../StackView/BrakeModes.js" as BrakeModes
import "Controls" as Legend

// The suspension view: on the left the legend groups of every series the run carries, each
// row a check button and its window figures; on the right the lap bar, the chart of all
// series and the zoom indicator.
ViewContainer {
    id: view

    readonly property Item content: contentLoader.item
    readonly property Item suspChart: content ? content.chartComponent : null

    objectName: "suspensionView"
    minimumContentShare: 0.4

    contentItem: RowLayout {
        id: contentRow

        property alias chartComponent: suspChart
        property alias legend: legendFlick
        property alias groups: groupColumn
        property alias lapBar: lapBar
        property alias zoomIndicator: zoomIndicator

        readonly property bool bike: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
        readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
        readonly property bool mm: CppUiLogic.suspTravelUnit === SuspTravelUnit.Millim
        readonly property string travelWord: wheel ? qsTr("Wheel") : qsTr("Suspension")
        // The kind each brake was converted in, and the one kind of the shown brakes ("" when
        // they differ): each brake's figure is written in its own unit.
        readonly property var brakeModes: jolMainRun.brakesData.brakeModes
        readonly property string brakesType: BrakeModes.commonMode(brakeModes, [ChartsVisibMgr.brake1, ChartsVisibMgr.brake2])
        // A shown brake is a pressure or torque one: no column title fits brakes of two units.
        readonly property bool brakesMeasured: BrakeModes.measured(BrakeModes.axisMode(brakeModes, [ChartsVisibMgr.brake1,
                                                                                                   ChartsVisibMgr.brake2]))

        // The travel label of suspension n by run type and travel type.
        function travelLabel(n) {
            switch (n) {
            case 1: return bike ? (wheel ? qsTr("Front") : qsTr("Fork")) : qsTr("Front left")
            case 2: return bike ? (wheel ? qsTr("Rear") : qsTr("Shock")) : qsTr("Front right")
            case 3: return CppUiLogic.runType === UiLogic._QUAD ? qsTr("Rear") : qsTr("Rear left")
            }
            return qsTr("Rear right")
        }

        // The one travel series of suspension n that matches the travel type and unit.
        function travelSeries(n) {
            return suspChart["susp" + n + (mm ? "mm" : "") + "ChartItem" + (wheel ? "Wheel" : "")]
        }
        function velocitySeries(n) {
            return suspChart["susp" + n + (wheel ? "VelocityWheelChartItem" : "VelocityChartItem")]
        }
        function accelerationSeries(n) {
            return suspChart["susp" + n + (wheel ? "AccelerationWheelChartItem" : "AccelerationChartItem")]
        }
        function figure(value) {
            return typeof value === "number" ? UiSettings.fixed(value, 1) : ""
        }
        function modelFigure(name) {
            return figure(jolModel ? jolModel[name] : undefined)
        }
        // The series are null until the chart has made them.
        function brakeText(series, totalTime, brake) {
            if (!series)
                return ""
            var mode = BrakeModes.modeOf(brakeModes, brake)
            if (BrakeModes.measured(mode))
                return figure(series.avgValueInRange) + BrakeModes.unit(mode)
            return modelFigure(totalTime) + "s"
        }
        // The larger of the absolute window maximum and minimum, each rounded to one decimal.
        function steeringReach(series) {
            if (!series)
                return ""
            return figure(Math.max(Math.abs(Number(series.maxValueInRange.toFixed(1))),
                                   Math.abs(Number(series.minValueInRange.toFixed(1)))))
        }

        spacing: UiSettings.spacing

        Flickable {
            id: legendFlick
            objectName: "suspensionLegend"
            Layout.fillHeight: true
            Layout.preferredWidth: 0.15 * UiSettings.screenWidth + 15
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            contentWidth: width
            contentHeight: groupColumn.height

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            Column {
                id: groupColumn
                width: legendFlick.width - 15
                spacing: UiSettings.spacing

                // Travel, velocity and acceleration of the suspensions.
                Legend.TitledPanel_Susp {
                    objectName: "travelGroup"
                    visible: ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3 || ChartsVisibMgr.susp4
                    title: qsTr("Travel") + " - " + contentRow.travelWord
                    Repeater {
                        model: 4
                        Legend.CheckButtonCircleWithValues {
                            objectName: "travelRow" + (index + 1)
                            visible: ChartsVisibMgr["susp" + (index + 1)] === true
                            text: contentRow.travelLabel(index + 1)
                            checkedColor: Palette["susp" + (index + 1)]
                            flagName: "stSusp" + (index + 1) + "Checked"
                            assignedChartItem: contentRow.travelSeries(index + 1)
                        }
                    }
                }
                Repeater {
                    model: [{ key: "velocity", title: qsTr("Velocity"), flag: "svSusp" },
                            { key: "acceleration", title: qsTr("Acceleration"), flag: "saSusp" }]
                    Legend.TitledPanel_Susp {
                        id: motionGroup
                        readonly property var entry: modelData
                        objectName: entry.key + "Group"
                        visible: ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3 || ChartsVisibMgr.susp4
                        title: entry.title + " - " + contentRow.travelWord
                        Repeater {
                            model: 4
                            Column {
                                readonly property int n: index + 1
                                readonly property QtObject series: motionGroup.entry.key === "velocity"
                                                                   ? contentRow.velocitySeries(n) : contentRow.accelerationSeries(n)
                                objectName: motionGroup.entry.key + "Rows" + n
                                width: parent.width
                                visible: ChartsVisibMgr["susp" + n] === true
                                Legend.CheckButtonCircleWithValues {
                                    objectName: motionGroup.entry.key + "Row" + parent.n
                                    // Under "Wheel" the rows name wheels, as the travel rows do.
                                    text: contentRow.wheel ? contentRow.travelLabel(parent.n)
                                                           : CppUiLogic["susp" + parent.n + "Label"]
                                    checkedColor: Palette["susp" + parent.n]
                                    flagName: motionGroup.entry.flag + parent.n + "Checked"
                                    leftText: ""
                                    rightText: ""
                                }
                                Legend.ComprReboundDataItem {
                                    objectName: motionGroup.entry.key + "Figures" + parent.n
                                    chartType: motionGroup.entry.key
                                    suspNumber: parent.n
                                    model: jolModel
                                    assignedChartItem: parent.series
                                }
                                Legend.S_Separator {
                                    visible: parent.n < 4
                                }
                            }
                        }
                    }
                }

                Legend.TitledPanel_Susp {
                    objectName: "speedGroup"
                    visible: ChartsVisibMgr.internalGPS || ChartsVisibMgr.speed1 || ChartsVisibMgr.speed2
                             || ChartsVisibMgr.speed3 || ChartsVisibMgr.speed4
                    title: qsTr("Speed")
                    Legend.CheckButtonCircleWithValues {
                        objectName: "speedRow1"
                        visible: ChartsVisibMgr.speed1
                        text: ChartsVisibMgr.speed2 ? qsTr("F sensor") : qsTr("Sensor")
                        checkedColor: Palette.speedSensor1
                        flagName: "sSpeedSensor1Checked"
                        assignedChartItem: suspChart.speedChartItem
                    }
                    Legend.CheckButtonCircleWithValues {
                        objectName: "speedRow2"
                        visible: ChartsVisibMgr.speed2
                        text: ChartsVisibMgr.speed2 ? qsTr("R sensor") : qsTr("Sensor")
                        checkedColor: Palette.speedSensor2
                        flagName: "sSpeedSensor2Checked"
                        assignedChartItem: suspChart.speed2ChartItem
                    }
                    Legend.CheckButtonCircleWithValues {
                        objectName: "speedRowGps"
                        visible: ChartsVisibMgr.internalGPS
                        text: qsTr("GPS")
                        checkedColor: Palette.gpsSpeed
                        flagName: "sSpeedGpsChecked"
                        assignedChartItem: suspChart.gpsSpeedChartItem
                    }
                }

                ImuGroup {
                    objectName: "imuGroup"
                    visible: ChartsVisibMgr.internalImu
                    title: qsTr("IMU")
                    prefix: "internal"
                    flagPrefix: "sImu"
                    seriesPrefix: "imuChartItem"
                    averages: true
                }

                Legend.TitledPanel_Susp {
                    objectName: "brakeGroup"
                    visible: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 || ChartsVisibMgr.brake3 || ChartsVisibMgr.brake4
                    title: contentRow.brakesType === UiLogic._PRESSURE ? qsTr("Brake pressure")
                         : contentRow.brakesType === UiLogic._HALTRIVE ? qsTr("Haltrive") : qsTr("Brakes")
                    txt1: contentRow.brakesType === UiLogic._PRESSURE ? qsTr("Pressure")
                        : contentRow.brakesType === UiLogic._HALTRIVE ? qsTr("Torque")
                        : contentRow.brakesMeasured ? "" : qsTr("Time")
                    txt2: ""
                    Legend.CheckButtonCircleWithValues {
                        objectName: "brakeRowFront"
                        visible: ChartsVisibMgr.brake1
                        text: qsTr("Front")
                        checkedColor: Palette.brake1
                        flagName: "sFBrakeChecked"
                        assignedChartItem: suspChart.brakefChartItem
                        valuesClickable: false
                        leftText: contentRow.brakeText(suspChart.brakefChartItem, "frontBrakeTotalTime", 1)
                        rightText: ""
                    }
                    Legend.CheckButtonCircleWithValues {
                        objectName: "brakeRowRear"
                        visible: ChartsVisibMgr.brake2
                        text: qsTr("Rear")
                        checkedColor: Palette.brake2
                        flagName: "sRBrakeChecked"
                        assignedChartItem: suspChart.brakeRChartItem
                        valuesClickable: false
                        leftText: contentRow.brakeText(suspChart.brakeRChartItem, "rearBrakeTotalTime", 2)
                        rightText: ""
                    }
                }

                Legend.TitledPanel_Susp {
                    objectName: "pressureGroup"
                    visible: ChartsVisibMgr.pressure1 || ChartsVisibMgr.pressure2
                    title: qsTr("Pressure")
                    Legend.CheckButtonCircleWithValues {
                        objectName: "pressureRow1"
                        visible: ChartsVisibMgr.pressure1
                        text: qsTr("Pressure") + " 1"
                        checkedColor: Palette.pressure1
                        flagName: "sPressure1Checked"
                        assignedChartItem: suspChart.pressure1ChartItem
                    }
                    Legend.CheckButtonCircleWithValues {
                        objectName: "pressureRow2"
                        visible: ChartsVisibMgr.pressure2
                        text: qsTr("Pressure") + " 2"
                        checkedColor: Palette.pressure2
                        flagName: "sPressure2Checked"
                        assignedChartItem: suspChart.pressure2ChartItem
                    }
                }

                Repeater {
                    model: 2
                    ImuGroup {
                        objectName: "extImuGroup" + (index + 1)
                        visible: ChartsVisibMgr["extImu" + (index + 1)] === true
                        title: qsTr("IMU") + " " + (index + 1)
                        prefix: "external" + (index + 1)
                        flagPrefix: "sImuExt" + (index + 1)
                        seriesPrefix: "imuExt" + (index + 1) + "ChartItem"
                        averages: false
                    }
                }

                Legend.TitledPanel_Susp {
                    objectName: "steeringGroup"
                    visible: ChartsVisibMgr.steering1
                    title: qsTr("Steering")
                    Legend.CheckButtonCircleWithValues {
                        objectName: "steeringRow"
                        text: qsTr("Position")
                        checkedColor: Palette.steeringPos1
                        flagName: "steering1Checked"
                        assignedChartItem: suspChart.steeringChartItem
                        rightText: contentRow.steeringReach(suspChart.steeringChartItem)
                    }
                    Legend.CheckButtonCircleWithValues {
                        objectName: "steeringVelocityRow"
                        text: qsTr("Velocity")
                        checkedColor: Palette.steeringVelo1
                        flagName: "steeringVelocity1Checked"
                        assignedChartItem: suspChart.steeringVelocityChartItem
                    }
                }

                Legend.TitledPanel_Susp {
                    objectName: "leaningAngleGroup"
                    visible: ChartsVisibMgr.leaningAngle
                    title: qsTr("Leaning angle")
                    Legend.CheckButtonCircleWithValues {
                        objectName: "leaningAngleRow"
                        text: qsTr("Leaning angle")
                        checkedColor: Palette.leaningAngle
                        flagName: "leaningAngleChecked"
                        assignedChartItem: suspChart.leaningAngleChartItem
                    }
                }

                Repeater {
                    model: [100, 200]
                    Legend.TitledPanel_Susp {
                        id: accGroup
                        readonly property int range: modelData
                        objectName: "extAcc" + range + "gGroup"
                        visible: {
                            for (var k = 1; k <= 8; ++k) {
                                if (ChartsVisibMgr["extAcc" + range + "g" + k])
                                    return true
                            }
                            return false
                        }
                        title: range === 100 ? qsTr("External 100g acc.") : qsTr("External 200g acc.")
                        txt1: ""
                        txt2: ""
                        Legend.ImuSectionHeader {}
                        Repeater {
                            model: 8
                            Legend.CheckButtonCircleWith4Values {
                                readonly property int k: index + 1
                                objectName: "extAcc" + accGroup.range + "gRow" + k
                                visible: ChartsVisibMgr["extAcc" + accGroup.range + "g" + k] === true
                                text: qsTr("Acc") + " " + k
                                checkedColor: Palette["externalAcc" + k + "_" + accGroup.range + "g"]
                                flagName: "sExternalAcc" + accGroup.range + "g" + k + "Checked"
                                assignedChartItem: suspChart["externalAcc" + accGroup.range + "gChartItem" + k]
                                negAvgText: contentRow.modelFigure("externalAcc" + accGroup.range + "gNegativeAvg" + k)
                                posAvgText: contentRow.modelFigure("externalAcc" + accGroup.range + "gPositiveAvg" + k)
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: UiSettings.spacing

            // Its blocks lie over the chart's plot area. Sized by the column alone: its own
            // width follows the plot area, which follows the column.
            SplitLapIndicator {
                id: lapBar
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.preferredHeight: implicitHeight
                indicatorArea.x: suspChart.chart.plotArea.x
                indicatorArea.width: suspChart.chart.plotArea.width
            }

            Chart_Suspension {
                id: suspChart
                objectName: "suspensionChartComponent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                parentFlickable: view.flickable
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: zoomIndicator.height

                ChartZoomIndicator {
                    id: zoomIndicator
                    objectName: "zoomIndicator"
                    x: suspChart.chart.plotArea.x
                    width: suspChart.chart.plotArea.width
                }
            }
        }
    }

    // The inertial group of the internal unit or of an external one: the total acceleration
    // with its average and maximum, then the three accelerometer and the three gyroscope axes
    // with their minimum, averages and maximum. Only the internal unit has averages by sign in
    // the run model; an external unit's average cells stay empty rather than show another
    // sensor's figures.
    component ImuGroup: Legend.TitledPanel_Susp {
        id: group

        property string prefix: "internal"
        property string flagPrefix: "sImu"
        property string seriesPrefix: "imuChartItem"
        property bool averages: true
        readonly property Item chartComponent: view.suspChart

        function axisRow(sensor, axis) {
            return {
                text: axis,
                colour: Palette[group.prefix + sensor + axis],
                flag: group.flagPrefix + sensor + axis + "Checked",
                series: group.chartComponent ? group.chartComponent[group.seriesPrefix + (sensor === "Gyro" ? "Gyro" : "") + axis] : null,
                neg: group.averages ? "internal" + sensor + "NegativeAvg" + axis : "",
                pos: group.averages ? "internal" + sensor + "PositiveAvg" + axis : ""
            }
        }

        Legend.CheckButtonCircleWithValues {
            objectName: group.prefix + "TotalRow"
            text: qsTr("Total acceleration")
            checkedColor: Palette[group.prefix + "AccTotal"]
            flagName: group.flagPrefix + "AccTotChecked"
            assignedChartItem: group.chartComponent ? group.chartComponent[group.seriesPrefix] : null
        }
        Legend.SectionTitle { text: qsTr("Accelerometer") }
        Repeater {
            model: ["X", "Y", "Z"]
            ImuAxisRow { entry: group.axisRow("Acc", modelData) }
        }
        Legend.SectionTitle { text: qsTr("Gyroscope") }
        Repeater {
            model: ["X", "Y", "Z"]
            ImuAxisRow { entry: group.axisRow("Gyro", modelData) }
        }
        Legend.ImuSectionHeader {}
    }

    component ImuAxisRow: Legend.CheckButtonCircleWith4Values {
        property var entry
        objectName: entry.flag.replace("Checked", "Row")
        text: entry.text
        checkedColor: entry.colour
        flagName: entry.flag
        assignedChartItem: entry.series
        negAvgText: entry.neg !== "" && jolModel ? UiSettings.fixed(Number(jolModel[entry.neg]), 1) : ""
        posAvgText: entry.pos !== "" && jolModel ? UiSettings.fixed(Number(jolModel[entry.pos]), 1) : ""
    }
}
