import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"

// The internal IMU's histograms: the accelerations and the rotation rates, each chart beside
// its control column, each opening enlarged in its own window.
ViewContainer {
    id: imuDistView
    // Complete at its first frame.
    contentAtStart: true

    objectName: "imuDistView"

    property alias accWindow: accWindow
    property alias gyroWindow: gyroWindow

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        ImuDistControls {
            objectName: "accDistControls"
            family: "Acc"
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.alignment: Qt.AlignTop
        }
        Chart_AccelerometerDist {
            objectName: "accDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: accWindow.open()
        }
        ImuDistControls {
            objectName: "gyroDistControls"
            family: "Gyro"
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.alignment: Qt.AlignTop
        }
        Chart_GyroscopeDist {
            objectName: "gyroDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: gyroWindow.open()
        }
    }

    Dialog_AccelerometerDist {
        id: accWindow
        objectName: "accDistWindow"
    }
    Dialog_GyroscopeDist {
        id: gyroWindow
        objectName: "gyroDistWindow"
    }
}
