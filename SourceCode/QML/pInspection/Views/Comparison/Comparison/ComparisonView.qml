import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/DialogCharts"
import "../../StackView"

// The first tab: both runs' channels over distance above the delta time, each chart beside
// its controls and with its enlarged copy.
Item {
    id: view

    property alias channelChart: channelChart
    property alias channelControls: channelControls
    property alias deltaChart: deltaChart
    property alias deltaControls: deltaControls
    property alias channelDialog: channelDialog
    property alias deltaDialog: deltaDialog
    property alias zoomIndicator: zoomIndicator

    // After a completed comparison: every figure anew and both charts marked dirty.
    function refresh() {
        channelChart.refresh(false)
        deltaChart.refresh(false)
        // An enlarged copy exists once its window was opened.
        if (channelDialog.chartItem)
            channelDialog.chartItem.refresh(false)
        if (deltaDialog.chartItem)
            deltaDialog.chartItem.refresh(false)
    }

    objectName: "compFirstTab"

    ColumnLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            spacing: UiSettings.spacing

            Controls_CompSuspension {
                id: channelControls
                channelChart: channelChart
            }
            Chart_CompSuspension {
                id: channelChart
                Layout.fillWidth: true
                Layout.fillHeight: true

                ChartToolButton {
                    objectName: "compChannelOpenInFull"
                    anchors.right: parent.right
                    y: parent.chart.plotArea.y
                    text: qsTr("Open in full")
                    btnIcon: "open_in_full"
                    onClicked: channelDialog.open()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            spacing: UiSettings.spacing

            Controls_CompDelta {
                id: deltaControls
                deltaChart: deltaChart
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: UiSettings.spacing

                Chart_CompDelta {
                    id: deltaChart
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ChartToolButton {
                        objectName: "compDeltaOpenInFull"
                        anchors.right: parent.right
                        y: parent.chart.plotArea.y
                        text: qsTr("Open in full")
                        btnIcon: "open_in_full"
                        onClicked: deltaDialog.open()
                    }
                }
                ChartZoomIndicator {
                    id: zoomIndicator
                    Layout.fillWidth: true
                    Layout.preferredHeight: 16
                    Layout.leftMargin: deltaChart.chart.plotArea.x
                    Layout.rightMargin: deltaChart.width - deltaChart.chart.plotArea.x - deltaChart.chart.plotArea.width
                }
            }
        }
    }

    Dialog_CompSuspension {
        id: channelDialog
        objectName: "compChannelDialog"
    }
    Dialog_CompDelta {
        id: deltaDialog
        objectName: "compDeltaDialog"
    }
}
