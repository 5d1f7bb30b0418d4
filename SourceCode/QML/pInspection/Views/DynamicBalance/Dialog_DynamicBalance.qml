import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength/Common"

// The balance chart in its own window, with the legend and the zoom.
ChartDialog {
    id: dialog

    objectName: "dynamicBalanceDialog"
    winTitle: qsTr("Dynamic balance")
    zoomShown: true
    chartComponent: Chart_DynamicBalance {
        objectName: "dynamicBalanceDialogChart"
        inDialog: true
    }

    Connections {
        target: UiLogic
        function onDynamicBalanceChartTypeChanged() {
            if (dialog.chart)
                dialog.chart.updateJolChart()
        }
    }

    SuspLegendPanel {
        flagPrefix: "dynamicBalanceSusp"
    }
}
