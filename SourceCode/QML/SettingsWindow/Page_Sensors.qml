import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls/Containers"
import "../CustomControls/Settings"

// Strokes of the travel sensors per vehicle kind.
ColumnFlickable {
    id: page

    TitledPanel_Settings {
        width: page.columnWidth
        title: qsTr("Sensors length")
        contentItem: Column {
            spacing: UiSettings.spacing

            RowLayout {
                width: parent.width
                spacing: UiSettings.spacing

                TitledPanel_Settings {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: childrenRect.height
                    title: qsTr("MTB mode")
                    contentItem: Column {
                        SensorLengthField { labelTxt: qsTr("Fork sensor"); property_: "forkSensorLength_MTB" }
                        SensorLengthField { labelTxt: qsTr("Shock sensor"); property_: "shockSensorLength_MTB" }
                    }
                }
                TitledPanel_Settings {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: childrenRect.height
                    title: qsTr("MX mode")
                    contentItem: Column {
                        SensorLengthField { labelTxt: qsTr("Fork sensor"); property_: "forkSensorLength_MX" }
                        SensorLengthField { labelTxt: qsTr("Shock sensor"); property_: "shockSensorLength_MX" }
                    }
                }
            }

            RowLayout {
                width: parent.width
                spacing: UiSettings.spacing

                TitledPanel_Settings {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: childrenRect.height
                    title: qsTr("CAR mode")
                    contentItem: Column {
                        SensorLengthField { labelTxt: qsTr("Front left sensor"); property_: "frontLeftSensorLength_Car" }
                        SensorLengthField { labelTxt: qsTr("Front right sensor"); property_: "frontRightSensorLength_Car" }
                        SensorLengthField { labelTxt: qsTr("Rear left sensor"); property_: "rearLeftSensorLength_Car" }
                        SensorLengthField { labelTxt: qsTr("Rear right sensor"); property_: "rearRightSensorLength_Car" }
                    }
                }
                TitledPanel_Settings {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: childrenRect.height
                    title: qsTr("QUAD mode")
                    contentItem: Column {
                        SensorLengthField { labelTxt: qsTr("Front left sensor"); property_: "frontLeftSensorLength_Quad" }
                        SensorLengthField { labelTxt: qsTr("Front right sensor"); property_: "frontRightSensorLength_Quad" }
                        SensorLengthField { labelTxt: qsTr("Rear sensor"); property_: "rearSensorLength_Quad" }
                    }
                }
            }
        }
    }
}
