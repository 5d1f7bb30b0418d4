import QtQuick 2.15
import QtQuick.Window 2.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/LabeledControls"
import "../pInspection/Views/Notes/Custom"
import "ControlComponents"

// The unit's sensors as they read now: the analog channels, the inertial sensor and the GPS,
// polled while this page is on screen and the unit answers.
Item {
    id: page

    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: jolDevice ? jolDevice.connMgr : null
    // Member names to values, as the unit last sent them.
    property var liveData: ({})
    // On screen: the page is the current tab of a window that is shown.
    readonly property bool shown: visible && Window.window !== null && Window.window.visible

    // Polling runs only while the page is on screen and the unit answered when it appeared.
    // Values of a polling that stopped (the page left, the unit lost) are not shown again as if
    // they were the unit's now.
    onShownChanged: {
        if (!connMgr)
            return
        if (shown && jolDevice.connected) {
            connMgr.startLiveData()
        } else {
            connMgr.stopLiveData()
            liveData = ({})
        }
    }

    Connections {
        target: page.connMgr
        function onLiveDataUpdated(data) { page.liveData = data }
    }

    function isNumber(value) {
        return typeof value === "number" && isFinite(value)
    }
    // "--" while the member is absent (or, for a number, not a number).
    function numberText(key, decimals, unit) {
        var value = liveData[key]
        return isNumber(value) ? value.toFixed(decimals) + unit : "--"
    }
    function plainText(key) {
        var value = liveData[key]
        return value === undefined || value === null ? "--" : String(value)
    }

    C_Flickable {
        id: flickable
        anchors.fill: parent
        contentHeight: panels.height

        Column {
            id: panels
            width: flickable.width - (flickable.contentHeight > flickable.height ? 2 * UiSettings.spacing : 0)
            spacing: UiSettings.spacing

            TitledPanel {
                title: qsTr("ADC Channels")
                contentItem: Column_Notes {
                    Repeater {
                        model: page.jolDevice ? page.jolDevice.confData.sensorsCount : 0

                        Row {
                            id: channelRow

                            readonly property string key: "ch" + (index + 1)
                            readonly property var value: page.liveData[key]

                            objectName: "adcRow_" + key
                            width: parent.width
                            height: 1.5 * channelName.implicitHeight
                            spacing: UiSettings.spacing

                            C_Text {
                                id: channelName
                                width: 50
                                height: parent.height
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.bold: true
                                text: "CH" + (index + 1)
                            }
                            C_ProgressBar {
                                objectName: "adcBar"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - channelName.width - channelValue.width - 3 * parent.spacing
                                from: 0
                                to: 3.3
                                value: page.isNumber(channelRow.value) ? channelRow.value : 0
                            }
                            C_Text {
                                id: channelValue
                                objectName: "adcValue"
                                width: valueMetrics.advanceWidth + UiSettings.spacing
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                text: page.numberText(channelRow.key, 2, " V")

                                TextMetrics {
                                    id: valueMetrics
                                    font: channelValue.font
                                    text: "8.88 V"
                                }
                            }
                        }
                    }
                }
            }

            TitledPanel {
                title: qsTr("IMU (Accelerometer / Gyro)")
                contentItem: Column_Notes {
                    Repeater {
                        model: [
                            { key: "Acc X", unit: " g" }, { key: "Acc Y", unit: " g" }, { key: "Acc Z", unit: " g" },
                            { key: "Gyro X", unit: " °/s" }, { key: "Gyro Y", unit: " °/s" }, { key: "Gyro Z", unit: " °/s" }
                        ]

                        LabeledData {
                            objectName: "live_" + modelData.key
                            labelTxt: modelData.key
                            dataTxt: page.numberText(modelData.key, 2, modelData.unit)
                        }
                    }
                }
            }

            TitledPanel {
                title: qsTr("GPS")
                contentItem: Column_Notes {
                    LabeledData {
                        objectName: "live_GPS Fix"
                        labelTxt: qsTr("Fix")
                        dataTxt: page.plainText("GPS Fix")
                    }
                    LabeledData {
                        objectName: "live_GPS Satellites"
                        labelTxt: qsTr("GPS Satellites")
                        dataTxt: page.plainText("GPS Satellites")
                    }
                    LabeledData {
                        objectName: "live_Latitude"
                        labelTxt: qsTr("Latitude")
                        dataTxt: page.numberText("Latitude", 6, " deg")
                    }
                    LabeledData {
                        objectName: "live_Longitude"
                        labelTxt: qsTr("Longitude")
                        dataTxt: page.numberText("Longitude", 6, " deg")
                    }
                    LabeledData {
                        objectName: "live_Elevation"
                        labelTxt: qsTr("Elevation")
                        dataTxt: page.numberText("Elevation", 1, " m")
                    }
                    LabeledData {
                        objectName: "live_GPS Speed"
                        labelTxt: qsTr("GPS Speed")
                        dataTxt: page.numberText("GPS Speed", 2, " km/h")
                    }
                }
            }
        }
    }
}
