import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/DialogCharts"
import "../../PositionDistribution"
import "../PositionDistribution"

// The "Position vs velocity" tab: the legend of both runs beside their velocity against
// position chart, which opens enlarged on a double right click.
Item {
    id: tab

    readonly property var suspensionFlags: [["r1PosVeloSusp1Checked", "r1PosVeloSusp2Checked"],
                                            ["r2PosVeloSusp1Checked", "r2PosVeloSusp2Checked"]]
    readonly property var chartTypes: [
        { "text": qsTr("Lines"), "icon": "lines_chart", "type": JolChartItem.LineSeries },
        { "text": qsTr("Scatter"), "icon": "scatter_chart", "type": JolChartItem.ScatteredPoints }
    ]
    property alias legend: legend
    property alias chart: pvChart
    property alias dialog: dialog

    objectName: "compPosVsVeloTab"

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 200)

            Controls_CompDistribution {
                id: legend
                suspensionFlags: tab.suspensionFlags
            }
        }

        DistChartFrame {
            objectName: "compPosVsVeloFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            rightDoubleClick: true
            onOpenRequested: dialog.open()
            tools: [
                DistToolToggle {
                    objectName: "compPosVeloSyncTool"
                    btnIcon: "synchronize"
                    text: qsTr("Synchronize selection")
                    flag: "posVeloSyncSelec"
                },
                ChartToolButton {
                    objectName: "compPosVeloOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (double right click on chart)")
                    onClicked: dialog.open()
                }
            ]

            Chart_CompPositionVsVelocity {
                id: pvChart
                anchors.fill: parent
                // A tab is made when it is shown: its chart takes the current figures at once.
                Component.onCompleted: renderJolChart()
            }
        }
    }

    DistChartDialog {
        id: dialog
        objectName: "compPosVsVeloDialog"
        winTitle: qsTr("Position vs velocity")
        legendShare: 0.14
        legend: Column {
            spacing: UiSettings.spacing
            Controls_CompDistribution {
                suspensionFlags: tab.suspensionFlags
            }
            DistChartTypePanel {
                flag: "posVeloChartType"
                choices: tab.chartTypes
            }
        }
        chart: Chart_CompPositionVsVelocity {}
        tools: [
            DistToolToggle {
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                flag: "posVeloSyncSelec"
            }
        ]
    }
}
