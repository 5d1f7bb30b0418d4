import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength/Common"

// The suspension chart in its own window, with its legend and the y zoom.
ChartDialog {
    objectName: "totalSuspensionDialog"
    winTitle: qsTr("Total suspension usage")
    zoomShown: true
    zoomPanel.xAxisZoomVisible: false
    chartComponent: Chart_TotalSuspension {
        objectName: "totalSuspensionDialogChart"
        inDialog: true
    }

    IncSuspLegend {}
}
