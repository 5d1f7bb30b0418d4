import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"
import "../CustomControls"

// The position distribution view: the legend column, the histograms and, for bikes with brake
// sensors, the front-against-rear travel scatter. Either chart opens enlarged on a double click.
ViewContainer {
    id: view

    // The scatter and the "Brakes" panel are for bike runs with a brake sensor.
    readonly property bool bikeWithBrakes: (CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX)
                                           && (ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2)
    readonly property Item page: contentLoader.item
    property alias histogramDialog: histogramDialog
    property alias scatterDialog: scatterDialog

    objectName: "positionDistPage"

    contentItem: RowLayout {
        id: row

        property alias histogramChart: histogramChart
        property alias scatterChart: scatterChart
        property alias scatterFrame: scatterFrame
        property alias histogramFrame: histogramFrame

        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: 0.12 * UiSettings.screenWidth

            DistSuspensionPanel {
                prefix: "pDist"
            }
            DistBrakesPanel {
                prefix: "pDist"
                visible: view.bikeWithBrakes
            }
            DistChartTypePanel {
                flag: "pDistChartType"
            }
            DistDetailsPanel {
                gridFlag: "pDistMoreGrids"
                accuracyFlag: "pDistMoreAccuracy"
                onAccuracyChanged: {
                    jolModel.updatePositionDistribution()
                    SelecMgr.updateModelsRanges()
                }
            }
        }

        DistChartFrame {
            id: histogramFrame
            objectName: "positionHistogramFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            onOpenRequested: histogramDialog.open()
            tools: [
                DistToolToggle {
                    objectName: "pDistHideZerosTool"
                    btnIcon: "hide_zeros"
                    text: qsTr("Hide zeros")
                    flag: "pDistHideZeros"
                },
                ChartToolButton {
                    objectName: "pDistHistogramOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: histogramDialog.open()
                },
                ChartInfoToolButton {
                    hintText: qsTr("The position distribution shows for how long a certain suspension position is mantained. It's useful to understand the overall")
                              + "<br>" + qsTr("balance of the bike, in fact two overlapping histograms represent a well balance bike.")
                }
            ]

            Chart_PositionView {
                id: histogramChart
                anchors.fill: parent
            }
        }

        DistChartFrame {
            id: scatterFrame
            objectName: "positionScatterFrame"
            visible: view.bikeWithBrakes
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            toolsAt: Qt.point(scatterChart.chart.plotArea.x, scatterChart.chart.plotArea.y)
            onOpenRequested: scatterDialog.open()
            tools: [
                DistToolToggle {
                    objectName: "pDistSyncTool"
                    btnIcon: "synchronize"
                    text: qsTr("Synchronize selection")
                    flag: "pDistSyncSelec"
                },
                ChartToolButton {
                    objectName: "pDistScatterOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: scatterDialog.open()
                },
                ChartInfoToolButton {
                    hintText: qsTr("The position scatter plot shows the position that all suspension assumed at a certain time. The green line")
                              + "<br>" + qsTr("splits the quadrant in two identical parts, while the yellow line represent the best fit of all the point")
                              + "<br>" + qsTr("collected during the run.")
                }
            ]

            Chart_DistributionView {
                id: scatterChart
                anchors.fill: parent
                enabled: view.bikeWithBrakes
            }
        }
    }

    DistChartDialog {
        id: histogramDialog
        objectName: "positionHistogramDialog"
        winTitle: qsTr("Position distribution")
        legend: Column {
            DistSuspensionPanel {
                prefix: "pDist"
                inDialog: true
            }
            DistChartTypePanel {
                flag: "pDistChartType"
            }
        }
        chart: Chart_PositionView {
            runsSequences: false
        }
        tools: [
            DistToolToggle {
                btnIcon: "hide_zeros"
                text: qsTr("Hide zeros")
                flag: "pDistHideZeros"
            }
        ]
    }

    DistChartDialog {
        id: scatterDialog
        objectName: "positionScatterDialog"
        winTitle: qsTr("Position distribution")
        legend: DistBrakesPanel {
            prefix: "pDist"
            inDialog: true
        }
        chart: Chart_DistributionView {}
        toolsAt: Qt.point(scatterDialog.clearOfAxis(50), 10)
        tools: [
            DistToolToggle {
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                flag: "pDistSyncSelec"
            }
        ]
    }
}
