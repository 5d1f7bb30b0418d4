import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"
import "../../../CustomControls/Basics"

// The IMU charts: the inertial channels against the suspension travel ("Position") or
// velocity ("Velocity") of the main run, one tab each.
ViewContainer {
    id: container

    readonly property Item positionView: contentLoader.item ? contentLoader.item.positionView : null
    readonly property Item velocityView: contentLoader.item ? contentLoader.item.velocityView : null
    readonly property Item tabBar: contentLoader.item ? contentLoader.item.tabBar : null

    objectName: "imuChartsView"

    contentItem: ColumnLayout {
        property alias positionView: positionView
        property alias velocityView: velocityView
        property alias tabBar: tabBar

        spacing: UiSettings.spacing

        C_TabBar {
            id: tabBar
            objectName: "imuTabBar"

            C_TabButton {
                text: qsTr("Position")
            }
            C_TabButton {
                text: qsTr("Velocity")
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabBar.currentIndex

            ImuPositionView {
                id: positionView
            }
            ImuVelocityView {
                id: velocityView
            }
        }
    }
}
