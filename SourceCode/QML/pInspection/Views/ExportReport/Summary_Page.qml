import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Summary"

// The run summary on a report page: run information, IMU and brakes side by side, the
// suspensions below in the report's travel type. It follows the summary by its bindings.
Page_Base {
    id: page

    readonly property alias suspensions: suspensions

    title: "Summary"

    RowLayout {
        id: topRow
        Layout.fillWidth: true
        // A tenth of the page, or more when a panel needs it: panels never overlap the
        // suspensions.
        Layout.preferredHeight: Math.max(0.1 * page.height, runInfo.implicitHeight, imu.implicitHeight,
                                         brakes.implicitHeight)
        spacing: UiSettings.spacing

        RunInfo_Summary {
            id: runInfo
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
        ImuPanel_Summary {
            id: imu
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
        BrakesPanel_Summary {
            id: brakes
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }

    SuspensionsSection_Summary {
        id: suspensions
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        suspTravelType: jolExportReport.suspTravelType
        componentsFillHeight: false
    }

    Item {
        Layout.fillHeight: true
    }
}
