import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/Settings"

// Strokes of the travel sensors per vehicle kind. A run reads them when it is opened, and only
// a run of a unit before V3 (whose notes hold no sensor lengths): the page says so, and names
// such a run that is open, which keeps the lengths it was opened with.
ColumnFlickable {
    id: page

    // The open runs these lengths were read for: each with its name and run mode.
    readonly property var olderUnitRuns: {
        var runs = []
        var pairs = [[Jol.run.mainData, Jol.run.mainData.isOpen ? Jol.run.name : ""],
                     [Jol.run.comparData, Jol.run.comparData.isOpen
                                          ? Jol.run.comparData.summary.summaryData.runName : ""]]
        for (var i = 0; i < pairs.length; ++i) {
            var run = pairs[i][0]
            if (!run.isOpen)
                continue
            // V2_0 and V2_X.
            var generation = run.controller.fwVersion_E
            var mode = run.header.headerData ? run.header.headerData.jolMode : ""
            if ((generation === 0 || generation === 1) && ["MTB", "MX", "QUAD", "CAR"].indexOf(mode) >= 0)
                runs.push({ name: pairs[i][1], mode: mode })
        }
        return runs
    }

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

            C_Text {
                objectName: "sensorLengthsNote"
                width: parent.width
                wrapMode: Text.WordWrap
                font.italic: true
                text: qsTr("These lengths are read by runs of units before V3, whose notes hold no sensor lengths, when such a run is opened. Runs of V3 units use the lengths written in their notes: these fields have no effect on them.")
            }
            Repeater {
                model: page.olderUnitRuns
                C_Text {
                    objectName: "sensorLengthsOpenRun" + index
                    width: parent.width
                    wrapMode: Text.WordWrap
                    font.italic: true
                    color: Palette.warning
                    text: qsTr("%1, open now, was recorded by a unit before V3 in %2 mode: it keeps the sensor lengths it was opened with until it is opened again.")
                              .arg(modelData.name).arg(modelData.mode)
                }
            }
        }
    }
}
