import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"
import "../../../CustomControls/Containers"

// Cumulative movement of the main run against time: the suspensions and the internal IMU,
// each chart with its legend on its left.
ViewContainer {
    id: view

    property alias suspensionDialog: suspensionDialog
    property alias imuDialog: imuDialog

    objectName: "incrementalChartsView"

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        ColumnFlickable {
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.fillHeight: true

            IncSuspLegend {}
        }

        Chart_TotalSuspension {
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: suspensionDialog.open()
        }

        ColumnFlickable {
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.fillHeight: true

            IncImuLegend {
                kind: "Acc"
            }
            IncImuLegend {
                kind: "Gyro"
            }
        }

        Chart_TotalImu {
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: imuDialog.open()
        }
    }

    Dialog_TotalSuspension {
        id: suspensionDialog
    }
    Dialog_TotalImu {
        id: imuDialog
    }
}
