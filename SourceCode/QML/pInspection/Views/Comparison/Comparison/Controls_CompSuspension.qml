import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Containers"
import "../../Suspension/Controls"
import "../../StrokeLength/Common/SuspLabels.js" as SuspLabels

// The legend column of the channel chart: the shift panel, then per panel the series of run 1
// and run 2, each button switching its series and showing its window figures.
Flickable_ChartsLegend {
    id: legend

    // The channel chart whose series the buttons show.
    property Item channelChart: null

    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property string travelWord: wheel ? qsTr("Wheel") : qsTr("Suspension")
    // Each run's suspensions 1 and 2 by its own vehicle type (a car's are its front corners).
    function suspName(run, k) {
        var type = run === 2 && jolComparRun.isOpen ? SuspLabels.runTypeOf(jolComparRun) : CppUiLogic.runType
        return qsTranslate("", SuspLabels.suspWord(k, type, CppUiLogic.suspTravelType))
    }
    readonly property bool customer: CppUiLogic.customRunType === CppUiLogic._TORVANESK
    readonly property bool anySuspension: ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3
                                          || ChartsVisibMgr.susp4
    readonly property bool anyExternal: ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2
                                        || ChartsVisibMgr.extAcc100g3
    readonly property var runs: [1, 2]

    function round1(v) {
        return Math.round(v * 10) / 10
    }

    objectName: "compChannelControls"
    Layout.preferredWidth: Math.max(0.15 * UiSettings.screenWidth, 240) + 5
    scrollPolicy: ScrollBar.AlwaysOn

    ShiftPanel {
        width: legend.columnWidth
        interactor: legend.channelChart ? legend.channelChart.interactor : null
    }

    TitledPanel_Susp {
        objectName: "legendTravelPanel"
        width: legend.columnWidth
        visible: legend.anySuspension
        title: legend.travelWord

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                SeriesLegendRow { channelChart: legend.channelChart; run: modelData; channel: "fork"; text: legend.suspName(modelData, 1) }
                SeriesLegendRow { channelChart: legend.channelChart; run: modelData; channel: "shock"; text: legend.suspName(modelData, 2) }
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendVelocityPanel"
        width: legend.columnWidth
        title: qsTr("Velocity") + " - " + legend.travelWord

        Repeater {
            model: legend.runs
            RunBlock {
                id: velocityBlock
                readonly property QtObject runModel: modelData === 1 ? jolModel : jolModel2
                readonly property QtObject forkSeries: legend.channelChart && legend.channelChart.run1Series.length > 0
                                                       ? legend.channelChart.seriesOf(modelData, "forkVelocity") : null
                readonly property QtObject shockSeries: legend.channelChart && legend.channelChart.run1Series.length > 0
                                                        ? legend.channelChart.seriesOf(modelData, legend.wheel ? "rearWheelVelocity"
                                                                                                               : "shockVelocity")
                                                        : null
                run: modelData

                LegendCheckButton {
                    objectName: "legend" + modelData + "_forkVelocity"
                    width: parent.width
                    text: legend.suspName(modelData, 1)
                    checkedColor: velocityBlock.forkSeries ? velocityBlock.forkSeries.chartColor : Palette.none
                    flagName: "compR" + modelData + "VForkChecked"
                }
                ComprReboundDataItem {
                    visible: modelData === 2 || ChartsVisibMgr.susp1
                    suspNumber: 1
                    model: velocityBlock.runModel
                    assignedChartItem: velocityBlock.forkSeries
                }
                LegendCheckButton {
                    objectName: "legend" + modelData + "_shockVelocity"
                    width: parent.width
                    text: legend.suspName(modelData, 2)
                    checkedColor: velocityBlock.shockSeries ? velocityBlock.shockSeries.chartColor : Palette.none
                    flagName: "compR" + modelData + "VShockChecked"
                }
                ComprReboundDataItem {
                    visible: modelData === 2 || ChartsVisibMgr.susp2
                    suspNumber: 2
                    model: velocityBlock.runModel
                    assignedChartItem: velocityBlock.shockSeries
                }
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendSpeedPanel"
        width: legend.columnWidth
        title: qsTr("Speed")

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                SeriesLegendRow {
                    channelChart: legend.channelChart
                    run: modelData
                    channel: "speedSensor1"
                    text: legend.customer && modelData === 1 ? qsTr("F sensor") : qsTr("Sensor")
                }
                SeriesLegendRow {
                    channelChart: legend.channelChart
                    run: modelData
                    channel: "speedSensor2"
                    text: qsTr("R sensor")
                    visible: legend.customer
                }
                SeriesLegendRow { channelChart: legend.channelChart; run: modelData; channel: "gpsSpeed"; text: qsTr("GPS") }
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendBrakesPanel"
        width: legend.columnWidth
        title: qsTr("Brakes")

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                SeriesLegendRow {
                    channelChart: legend.channelChart; run: modelData; channel: "brake1"; text: qsTr("Front")
                    valuesClickable: false
                }
                SeriesLegendRow {
                    channelChart: legend.channelChart; run: modelData; channel: "brake2"; text: qsTr("Rear")
                    valuesClickable: false
                }
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendImuPanel"
        width: legend.columnWidth
        title: qsTr("IMU")

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                SectionTitle { text: qsTr("Accelerometer") }
                SeriesLegendRow { channelChart: legend.channelChart; run: modelData; channel: "accTotal"; text: qsTr("Acc total") }
                Repeater {
                    model: ["X", "Y", "Z"]
                    SeriesLegendRow4 { channelChart: legend.channelChart; run: parent.run; kind: "Acc"; axisName: modelData }
                }
                SectionTitle { text: qsTr("Gyroscope") }
                Repeater {
                    model: ["X", "Y", "Z"]
                    SeriesLegendRow4 { channelChart: legend.channelChart; run: parent.run; kind: "Gyro"; axisName: modelData }
                }
                ImuSectionHeader {}
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendExternalPanel"
        width: legend.columnWidth
        visible: legend.anyExternal
        title: qsTr("External acc")

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                Repeater {
                    model: 3
                    SeriesLegendRow {
                        channelChart: legend.channelChart
                        run: parent.run
                        channel: "externalAcc" + (index + 1)
                        text: qsTr("Acc") + " " + (index + 1)
                        visible: ChartsVisibMgr["extAcc100g" + (index + 1)]
                    }
                }
            }
        }
    }

    TitledPanel_Susp {
        objectName: "legendSteeringPanel"
        width: legend.columnWidth
        title: qsTr("Steering")

        Repeater {
            model: legend.runs
            RunBlock {
                run: modelData
                SeriesLegendRow {
                    channelChart: legend.channelChart
                    run: modelData
                    channel: "steering"
                    text: qsTr("Position")
                    rightText: series ? UiSettings.fixed(Math.max(Math.abs(legend.round1(series.maxValueInRange)),
                                                                  Math.abs(legend.round1(series.minValueInRange))), 1) : ""
                }
            }
        }
    }
}
