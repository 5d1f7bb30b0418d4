import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"
import "../../../CustomControls/LabeledControls"
import "../StackView/BrakeModes.js" as BrakeModes

// The run file's header: the unit's identity and settings, or for a timing device its
// product, options and IMU calibration in two columns. No comparison column.
TitledPanel {
    id: panel

    readonly property bool isOpen: jolMainRun.isOpen
    readonly property bool timingDevice: CppUiLogic.deviceType === DeviceType.Zuroza
    // Lap type, heart rate and power sensor are not recorded by the first timing firmware.
    readonly property bool firstTimingFirmware: jolMainRun.controller.fwVersion_E === FwVersion.ZurozaV1_0

    objectName: "summaryRunData"
    // Layouts size by the implicit height; the panel is as tall as its title and rows.
    implicitHeight: childrenRect.height
    title: qsTr("Run data")

    function orDash(text) { return panel.isOpen ? text : "-" }
    function availability(flag) { return flag ? qsTr("Available") : qsTr("Unavailable") }

    // The layout is built off the GUI thread; the panel grows once it is ready.
    contentItem: Item {
        height: layoutLoader.item ? layoutLoader.item.height : 0

        Loader {
            id: layoutLoader
            objectName: "summaryRunDataLoader"
            width: parent.width
            asynchronous: true
            sourceComponent: panel.timingDevice ? timingLayout : standardLayout
        }
    }

    Component {
        id: standardLayout

        Column_TitledPanel {
            objectName: "summaryStandardLayout"

            LabeledData {
                labelTxt: qsTr("Date")
                dataTxt: jolHeaderData.fullDate
            }
            LabeledData {
                labelTxt: qsTr("Time")
                dataTxt: jolHeaderData.fullTime
            }
            LabeledData {
                objectName: "summarySamplingRate"
                labelTxt: qsTr("Sampling rate")
                dataTxt: (panel.isOpen ? jolHeaderData.samplingRate : "0") + " Hz"
            }
            LabeledData {
                objectName: "summarySamplingMode"
                labelTxt: qsTr("Sampling mode")
                // The kind its brakes were converted in: a unit that records each brake's kind
                // may hold brakes of two kinds, each named.
                dataTxt: panel.orDash(BrakeModes.samplingModeText(jolMainRun.brakesData.brakeModes,
                                                                  jolHeaderData.samplingMode))
            }
            LabeledData {
                labelTxt: qsTr("JOL mode")
                dataTxt: panel.orDash(jolHeaderData.jolMode)
            }
            LabeledData {
                objectName: "summaryFirmware"
                labelTxt: qsTr("Firmware")
                dataTxt: "v" + (panel.isOpen ? Number(jolHeaderData.firmwareVersion).toFixed(1) : "0.0")
            }
            LabeledCopyableText {
                labelTxt: qsTr("Serial number")
                dataTxt: panel.orDash(jolHeaderData.serialNumber)
            }
        }
    }

    Component {
        id: timingLayout

        Row {
            objectName: "summaryTimingLayout"
            width: parent ? parent.width : 0
            height: Math.max(firstColumn.height, secondColumn.height)

            Column_TitledPanel {
                id: firstColumn
                width: parent.width / 2

                LabeledData {
                    labelTxt: qsTr("Date")
                    dataTxt: jolHeaderData.fullDate
                }
                LabeledData {
                    labelTxt: qsTr("Time")
                    dataTxt: jolHeaderData.fullTime
                }
                LabeledData {
                    labelTxt: qsTr("Primary product name")
                    dataTxt: jolHeaderData.primaryProductName
                }
                LabeledData {
                    objectName: "summarySecondaryProduct"
                    visible: jolHeaderData.secondaryProductName !== "NULL"
                    labelTxt: qsTr("Secondary product name")
                    dataTxt: jolHeaderData.secondaryProductName
                }
                LabeledData {
                    labelTxt: qsTr("Hardware version")
                    dataTxt: Number(jolHeaderData.hardwareVersion).toFixed(1)
                }
                LabeledData {
                    labelTxt: qsTr("Firmware version")
                    dataTxt: Number(jolHeaderData.firmwareVersion).toFixed(1)
                }
                LabeledCopyableText {
                    labelTxt: qsTr("Serial number")
                    dataTxt: jolHeaderData.serialNumber
                }
                LabeledData {
                    labelTxt: qsTr("Device name")
                    dataTxt: jolHeaderData.deviceName
                }
                LabeledData {
                    objectName: "summaryLapType"
                    visible: !panel.firstTimingFirmware
                    labelTxt: qsTr("Lap type")
                    dataTxt: jolHeaderData.lapType ? qsTr("Open lap") : qsTr("Closed lap")
                }
                LabeledData {
                    labelTxt: qsTr("Speed sensor")
                    dataTxt: panel.availability(jolHeaderData.speedSensor)
                }
                LabeledData {
                    labelTxt: qsTr("External trigger")
                    dataTxt: panel.availability(jolHeaderData.externalTrigger)
                }
                LabeledData {
                    visible: jolHeaderData.externalTrigger
                    labelTxt: qsTr("External trigger ID")
                    dataTxt: jolHeaderData.externalTriggerID
                }
                LabeledData {
                    labelTxt: qsTr("Wheel size")
                    dataTxt: jolHeaderData.wheelSize
                }
            }

            Column_TitledPanel {
                id: secondColumn
                width: parent.width / 2

                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Acc X")
                    dataTxt: jolHeaderData.imuCalibFactorAccX
                }
                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Acc Y")
                    dataTxt: jolHeaderData.imuCalibFactorAccY
                }
                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Acc Z")
                    dataTxt: jolHeaderData.imuCalibFactorAccZ
                }
                TP_Separator {}
                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Gyro X")
                    dataTxt: jolHeaderData.imuCalibFactorGyroX
                }
                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Gyro Y")
                    dataTxt: jolHeaderData.imuCalibFactorGyroY
                }
                LabeledData {
                    labelTxt: qsTr("Imu calibration factor Gyro Z")
                    dataTxt: jolHeaderData.imuCalibFactorGyroZ
                }
                TP_Separator {}
                LabeledData {
                    labelTxt: qsTr("Imu orientation Front")
                    dataTxt: jolHeaderData.imuOrientationFront
                }
                LabeledData {
                    labelTxt: qsTr("Imu orientation Right")
                    dataTxt: jolHeaderData.imuOrientationRight
                }
                LabeledData {
                    labelTxt: qsTr("Imu orientation Top")
                    dataTxt: jolHeaderData.imuOrientationTop
                }
                LabeledData {
                    labelTxt: qsTr("Predefined orientation")
                    dataTxt: jolHeaderData.predefinedOrientation
                }
                LabeledData {
                    labelTxt: qsTr("File has been modified")
                    dataTxt: jolHeaderData.fileHasBeenModified
                }
                LabeledData {
                    objectName: "summaryHeartRateSensor"
                    visible: !panel.firstTimingFirmware
                    labelTxt: qsTr("Heart rate sensor")
                    dataTxt: jolHeaderData.heartRateSensor
                }
                LabeledData {
                    objectName: "summaryPowerSensor"
                    visible: !panel.firstTimingFirmware
                    labelTxt: qsTr("Power sensor")
                    dataTxt: jolHeaderData.powerSensor
                }
            }
        }
    }
}
