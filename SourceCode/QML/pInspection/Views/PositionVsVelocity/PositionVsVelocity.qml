import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"
import "../CustomControls"
import "../PositionDistribution"

// The position versus velocity view: the legend column and the chart, which opens enlarged on
// a right double click.
ViewContainer {
    id: view

    readonly property Item page: contentLoader.item
    property alias dialog: dialog

    objectName: "posVsVeloPage"

    contentItem: RowLayout {
        property alias chart: pvChart
        property alias frame: frame

        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth

            DistSuspensionPanel {
                prefix: "posVelo"
                withSelection: false
            }
            DistChartTypePanel {
                flag: "posVeloChartType"
                choices: [
                    { "text": qsTr("Lines"), "icon": "lines_chart", "type": JolChartItem.LineSeries },
                    { "text": qsTr("Scatter"), "icon": "scatter_chart", "type": JolChartItem.ScatteredPoints }
                ]
            }
        }

        DistChartFrame {
            id: frame
            objectName: "posVsVeloFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            rightDoubleClick: true
            onOpenRequested: dialog.open()
            tools: [
                DistToolToggle {
                    objectName: "posVeloShiftTool"
                    btnIcon: "vertical_shift"
                    text: qsTr("Vertical chart shift (Wheel up/down)")
                    flag: "posVeloShiftChart"
                },
                DistToolToggle {
                    objectName: "posVeloSyncTool"
                    btnIcon: "synchronize"
                    text: qsTr("Synchronize selection")
                    flag: "posVeloSyncSelec"
                },
                ChartToolButton {
                    objectName: "posVeloOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (double right click on chart)")
                    onClicked: dialog.open()
                },
                ChartInfoToolButton {
                    hintText: qsTr("The position vs velocity chart shows a complete panaramic of the whole run. It's possible to easily find out the")
                              + "<br>" + qsTr("bottom-outs, the peak velocities and the shape of the compression (or rebound) events. By clicking on a specific point on the chart, it's")
                              + "<br>" + qsTr("possible to see on the map exactly where the event happened.")
                }
            ]

            Chart_PositionVsVelocity {
                id: pvChart
                anchors.fill: parent
            }
        }
    }

    DistChartDialog {
        id: dialog
        objectName: "posVsVeloDialog"
        winTitle: qsTr("Position vs velocity")
        legendShare: 0.1
        legend: Column {
            DistSuspensionPanel {
                prefix: "posVelo"
                withSelection: false
                inDialog: true
            }
            DistChartTypePanel {
                flag: "posVeloChartType"
                choices: [
                    { "text": qsTr("Lines"), "icon": "lines_chart", "type": JolChartItem.LineSeries },
                    { "text": qsTr("Scatter"), "icon": "scatter_chart", "type": JolChartItem.ScatteredPoints }
                ]
            }
        }
        chart: Chart_PositionVsVelocity {}
        tools: [
            DistToolToggle {
                btnIcon: "vertical_shift"
                text: qsTr("Vertical chart shift (wheel up/down)")
                flag: "posVeloShiftChart"
            },
            DistToolToggle {
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                flag: "posVeloSyncSelec"
            }
        ]
    }
}
