import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength/Common"

// The IMU chart in its own window, with its legends and the y zoom.
ChartDialog {
    objectName: "totalImuDialog"
    winTitle: qsTr("Total IMU usage")
    zoomShown: true
    zoomPanel.xAxisZoomVisible: false
    chartComponent: Chart_TotalImu {
        objectName: "totalImuDialogChart"
        inDialog: true
    }

    IncImuLegend {
        kind: "Acc"
    }
    IncImuLegend {
        kind: "Gyro"
    }
}
