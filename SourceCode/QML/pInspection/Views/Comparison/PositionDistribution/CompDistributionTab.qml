import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/DialogCharts"
import "../../PositionDistribution"

// A distribution tab of two suspensions: the legend of both runs beside their histograms and
// their scatter. Either chart opens enlarged on a double click; "Hide zeros" runs the
// histogram's hide-zero cycle. The UiLogic flags are named from `prefix` ("PDist", "VDist").
Item {
    id: tab

    property string prefix: "PDist"
    // The view state shared with the single-run view: "pDist" or "vDist".
    readonly property string statePrefix: prefix.charAt(0).toLowerCase() + prefix.slice(1)
    property string title
    property string hint
    property Component histogram
    property Component scatter
    property alias hideZeroName: hideZeros.configurationName
    property alias hideZeroPosition: hideZeros.position

    property alias legend: legend
    property alias histogramDialog: histogramDialog
    property alias scatterDialog: scatterDialog
    property alias hideZeros: hideZeros

    readonly property Item histogramChart: histogramLoader.item
    readonly property Item scatterChart: scatterLoader.item
    readonly property string hideZeroFlag: statePrefix + "HideZeros"
    readonly property var suspensionFlags: [["r1" + prefix + "ForkChecked", "r1" + prefix + "ShockChecked"],
                                            ["r2" + prefix + "ForkChecked", "r2" + prefix + "ShockChecked"]]
    readonly property var brakeFlags: [["r1" + prefix + "FBrakeChecked", "r1" + prefix + "RBrakeChecked"],
                                       ["r2" + prefix + "FBrakeChecked", "r2" + prefix + "RBrakeChecked"]]

    CompHideZeros {
        id: hideZeros
    }
    Connections {
        target: UiLogic
        function onPDistHideZerosChanged() {
            if (tab.prefix === "PDist")
                hideZeros.run(UiLogic.pDistHideZeros)
        }
        function onVDistHideZerosChanged() {
            if (tab.prefix === "VDist")
                hideZeros.run(UiLogic.vDistHideZeros)
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 200)

            Controls_CompDistribution {
                id: legend
                suspensionFlags: tab.suspensionFlags
                brakeFlags: tab.brakeFlags
            }
        }

        DistChartFrame {
            objectName: "comp" + tab.prefix + "HistogramFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            interactor: tab.histogramChart && tab.histogramChart.interactor ? tab.histogramChart.interactor : null
            onOpenRequested: histogramDialog.open()
            tools: [
                DistToolToggle {
                    objectName: "comp" + tab.prefix + "HideZerosTool"
                    btnIcon: "hide_zeros"
                    text: qsTr("Hide zeros")
                    flag: tab.hideZeroFlag
                },
                ChartToolButton {
                    objectName: "comp" + tab.prefix + "HistogramOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: histogramDialog.open()
                },
                ChartInfoToolButton {
                    hintText: tab.hint
                }
            ]

            Loader {
                id: histogramLoader
                anchors.fill: parent
                sourceComponent: tab.histogram
                // A tab is made when it is shown: its chart takes the current figures at once.
                onLoaded: item.renderJolChart()
            }
        }

        DistChartFrame {
            objectName: "comp" + tab.prefix + "ScatterFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            toolsAt: scatterChart ? Qt.point(scatterChart.chart.plotArea.x + 10, scatterChart.chart.plotArea.y + 10) : undefined
            interactor: tab.scatterChart && tab.scatterChart.interactor.enabled ? tab.scatterChart.interactor : null
            onOpenRequested: scatterDialog.open()
            tools: [
                ChartToolButton {
                    objectName: "comp" + tab.prefix + "ScatterOpenTool"
                    btnIcon: "open_in_full"
                    text: qsTr("Open in full (Double click on chart)")
                    onClicked: scatterDialog.open()
                }
            ]

            Loader {
                id: scatterLoader
                anchors.fill: parent
                sourceComponent: tab.scatter
                onLoaded: item.renderJolChart()
            }
        }
    }

    DistChartDialog {
        id: histogramDialog
        objectName: "comp" + tab.prefix + "HistogramDialog"
        winTitle: tab.title
        legendShare: 0.14
        legend: Column {
            spacing: UiSettings.spacing
            Controls_CompDistribution {
                suspensionFlags: tab.suspensionFlags
                brakeFlags: tab.brakeFlags
            }
            DistChartTypePanel {
                flag: tab.statePrefix + "ChartType"
            }
        }
        chart: tab.histogram
        tools: [
            DistToolToggle {
                btnIcon: "hide_zeros"
                text: qsTr("Hide zeros")
                flag: tab.hideZeroFlag
            }
        ]
    }

    DistChartDialog {
        id: scatterDialog
        objectName: "comp" + tab.prefix + "ScatterDialog"
        winTitle: tab.title
        legendShare: 0.14
        zoomPanel.visible: false
        legend: Controls_CompDistribution {
            suspensionFlags: tab.suspensionFlags
            brakeFlags: tab.brakeFlags
        }
        chart: tab.scatter
    }
}
