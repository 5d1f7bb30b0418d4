import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../CustomControls"

// The enlarged chart of a distribution view: a legend column on the left (`legend`, then the
// zoom panel) and a fresh copy of the chart (`chart`) on the right, made when the window opens
// and dropped when it closes, so every opening starts from the computed limits. The copy
// listens to the view's cycles while the window is shown; its zoom steps end with a repaint.
DialogWindow {
    id: dialog

    property real legendShare: 0.12
    property Component legend
    property Component chart
    property alias tools: frame.tools
    property alias toolsAt: frame.toolsAt
    property alias toolsContainer: frame.toolsContainer
    property alias zoomPanel: zoomPanel
    readonly property Item chartItem: chartLoader.item

    // A tool's left edge at least x from the chart's left and never left of the plot area,
    // so it covers none of the y axis's tick labels.
    function clearOfAxis(x) {
        return Math.max(x, chartItem ? chartItem.chart.plotArea.x : x)
    }

    function step(name) {
        if (!chartItem)
            return
        chartItem.zoomSteps[name]()
        chartItem.updateJolChart()
    }

    Item {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing

        RowLayout {
            anchors.fill: parent
            spacing: UiSettings.spacing

            ColumnFlickable {
                Layout.preferredWidth: dialog.legendShare * UiSettings.screenWidth
                Layout.fillHeight: true

                Loader {
                    width: parent ? parent.width : 0
                    sourceComponent: dialog.legend
                }
                ChartZoomControlsPanel {
                    id: zoomPanel
                    objectName: "zoomPanel"
                    onXZoomPlus: dialog.step("xPlus")
                    onXZoomMinus: dialog.step("xMinus")
                    onXZoomReset: dialog.step("xReset")
                    onYZoomPlus: dialog.step("yPlus")
                    onYZoomMinus: dialog.step("yMinus")
                    onYZoomReset: dialog.step("yReset")
                }
            }

            DistChartFrame {
                id: frame
                Layout.fillWidth: true
                Layout.fillHeight: true

                Loader {
                    id: chartLoader
                    anchors.fill: parent
                    active: dialog.visible
                    sourceComponent: dialog.chart
                    onLoaded: {
                        item.enabled = Qt.binding(function () { return dialog.visible })
                        item.renderJolChart()
                    }
                }
            }
        }
    }
}
