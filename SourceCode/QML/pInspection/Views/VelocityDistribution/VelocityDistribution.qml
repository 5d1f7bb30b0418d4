import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"
import "../CustomControls"
import "../PositionDistribution"

// The velocity distribution view: the legend column with the cutoff panel, the histograms
// and, for bikes with brake sensors, the front-against-rear velocity scatter. Either chart
// opens enlarged on a double click.
ViewContainer {
    id: view

    readonly property bool bikeWithBrakes: (CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX)
                                           && (ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2)
    readonly property Item page: contentLoader.item
    property alias histogramDialog: histogramDialog
    property alias scatterDialog: scatterDialog

    objectName: "velocityDistPage"

    contentItem: RowLayout {
        property alias histogramChart: histogramChart
        property alias scatterChart: scatterChart
        property alias scatterFrame: scatterFrame
        property alias histogramFrame: histogramFrame
        property alias cutoffPanel: cutoffPanel

        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: 0.12 * UiSettings.screenWidth

            DistSuspensionPanel {
                prefix: "vDist"
            }
            DistBrakesPanel {
                prefix: "vDist"
                visible: view.bikeWithBrakes
            }
            DistChartTypePanel {
                flag: "vDistChartType"
            }
            DistDetailsPanel {
                gridFlag: "vDistMoreGrids"
                accuracyFlag: "vDistMoreAccuracy"
                onAccuracyChanged: {
                    jolModel.onSuspensionDataCalculationFinished()
                    SelecMgr.updateModelsRanges()
                }
            }
            CutoffPanel {
                id: cutoffPanel
            }
        }

        DistChartFrame {
            id: histogramFrame
            objectName: "velocityHistogramFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            interactor: histogramChart.interactor
            onOpenRequested: histogramDialog.open()
            tools: [
                DistToolToggle {
                    objectName: "vDistHideZerosTool"
                    btnIcon: "hide_zeros"
                    text: qsTr("Hide zeros")
                    flag: "vDistHideZeros"
                },
                ChartToolButton {
                    objectName: "vDistHistogramOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: histogramDialog.open()
                },
                ChartInfoToolButton {
                    hintText: qsTr("The velocity distribution shows for how long a certain suspension speed is mantained. It's useful to understand the overall")
                              + "<br>" + qsTr("balance of the bike regarding the velocities, both compression and rebound. At a deeper level, it's possible to distinguish between")
                              + "<br>" + qsTr("high-speed and low-speed as well. Two overlapping histograms represent a well balance bike.")
                }
            ]

            Chart_VelocityView {
                id: histogramChart
                anchors.fill: parent
            }
        }

        DistChartFrame {
            id: scatterFrame
            objectName: "velocityScatterFrame"
            visible: view.bikeWithBrakes
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            toolsAt: Qt.point(scatterChart.chart.plotArea.x, scatterChart.chart.plotArea.y)
            interactor: scatterChart.interactor
            onOpenRequested: scatterDialog.open()
            tools: [
                DistToolToggle {
                    objectName: "vDistSyncTool"
                    btnIcon: "synchronize"
                    text: qsTr("Synchronize selection")
                    flag: "vDistSyncSelec"
                },
                ChartToolButton {
                    objectName: "vDistScatterOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: scatterDialog.open()
                },
                ChartInfoToolButton {
                    hintText: qsTr("The velocity scatter plot shows the velocity that all suspension assumed at a certain time. There are 4 quadrants that are")
                              + "<br>" + qsTr("characterized by positive or negative velocities.")
                }
            ]

            Chart_VelocityScatteredView {
                id: scatterChart
                anchors.fill: parent
                enabled: view.bikeWithBrakes
            }
        }
    }

    DistChartDialog {
        id: histogramDialog
        objectName: "velocityHistogramDialog"
        winTitle: qsTr("Velocity distribution")
        legend: Column {
            DistSuspensionPanel {
                prefix: "vDist"
                inDialog: true
            }
            DistChartTypePanel {
                flag: "vDistChartType"
            }
            CutoffPanel {
                negateRebound: false
            }
        }
        chart: Chart_VelocityView {
            runsSequences: false
        }
        tools: [
            DistToolToggle {
                btnIcon: "hide_zeros"
                text: qsTr("Hide zeros")
                flag: "vDistHideZeros"
            }
        ]
    }

    DistChartDialog {
        id: scatterDialog
        objectName: "velocityScatterDialog"
        winTitle: qsTr("Velocity distribution")
        legend: DistBrakesPanel {
            prefix: "vDist"
            inDialog: true
        }
        chart: Chart_VelocityScatteredView {}
        toolsAt: Qt.point(scatterDialog.clearOfAxis(60), 10)
        tools: [
            DistToolToggle {
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                flag: "vDistSyncSelec"
            }
        ]
    }
}
