import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The sectioned layout of the suspension view: travel, velocities, speeds, the IMUs, brakes,
// pressures, steering, leaning angle and external accelerometers, each section shown when the
// run carries its channels.
Column {
    id: section

    property QtObject selecPreview: null

    readonly property string travelKind: CppUiLogic.suspTravelType === SuspTravelType.Suspension
                                         ? qsTr("Suspension") : qsTr("Wheel")
    readonly property bool anySuspension: ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2
                                          || ChartsVisibMgr.susp3 || ChartsVisibMgr.susp4

    function figures(name) {
        return selecPreview ? selecPreview[name] : null
    }

    // A total acceleration and the three acceleration and rotation axes of one IMU.
    component ImuSection: SectionContainer {
        id: imu

        property string title: ""
        property string prefix: ""      // "internal", "external1", "external2"
        property QtObject total: null

        LineHeader { title: imu.title }
        LineData {
            label: qsTr("Total acceleration")
            dataVar: imu.total
            unit: "g"
        }
        LineHeader {
            id: accHeader
            title: qsTr("Accelerometer")
            titlesModel: accHeader.imuTitles
            isMainTitle: false
            widthRatio: 0.17
        }
        Repeater {
            model: ["X", "Y", "Z"]

            ImuLineData {
                label: modelData
                dataVar: section.figures(imu.prefix + "Acc" + modelData)
                unit: "g"
            }
        }
        LineHeader {
            id: gyroHeader
            title: qsTr("Gyroscope")
            titlesModel: gyroHeader.imuTitles
            isMainTitle: false
            widthRatio: 0.17
        }
        Repeater {
            model: ["X", "Y", "Z"]

            ImuLineData {
                label: modelData
                dataVar: section.figures(imu.prefix + "Gyro" + modelData)
                unit: "°/s"
            }
        }
    }

    width: parent ? parent.width : 0
    spacing: 3 * UiSettings.spacing

    SectionContainer {
        objectName: "suspTravelSection"
        visible: section.anySuspension

        LineHeader { title: qsTr("Travel") + " - " + section.travelKind }
        Repeater {
            model: 4

            LineData {
                objectName: "suspTravel" + (index + 1)
                label: CppUiLogic["susp" + (index + 1) + "Label"]
                dataVar: section.figures("susp" + (index + 1))
                visible: ChartsVisibMgr["susp" + (index + 1)]
            }
        }
    }

    SectionContainer {
        objectName: "suspVelocitySection"
        visible: section.anySuspension

        LineHeader { title: qsTr("Velocity") + " - " + section.travelKind }
        Repeater {
            model: 4

            Column {
                width: parent ? parent.width : 0
                spacing: UiSettings.spacing
                visible: ChartsVisibMgr["susp" + (index + 1)]

                LineData {
                    objectName: "suspCompress" + (index + 1)
                    label: CppUiLogic["susp" + (index + 1) + "Label"] + " " + qsTr("Compression")
                    dataVar: section.figures("susp" + (index + 1) + "Compress")
                    unit: "mm/s"
                }
                LineData {
                    objectName: "suspRebound" + (index + 1)
                    label: CppUiLogic["susp" + (index + 1) + "Label"] + " " + qsTr("Rebound")
                    dataVar: section.figures("susp" + (index + 1) + "Rebound")
                    unit: "mm/s"
                }
            }
        }
    }

    SectionContainer {
        objectName: "suspSpeedSection"

        LineHeader { title: qsTr("Speed") }
        LineData {
            objectName: "suspSpeed1"
            label: ChartsVisibMgr.speed2 ? qsTr("F sensor") : qsTr("Sensor")
            dataVar: section.figures("speed1")
            unit: "Km/h"
            visible: ChartsVisibMgr.speed1
        }
        LineData {
            objectName: "suspSpeed2"
            label: qsTr("R sensor")
            dataVar: section.figures("speed2")
            unit: "Km/h"
            visible: ChartsVisibMgr.speed2
        }
        LineData {
            objectName: "suspGpsSpeed"
            label: qsTr("GPS")
            dataVar: section.figures("gpsSpeed")
            unit: "Km/h"
            visible: ChartsVisibMgr.speed1 || ChartsVisibMgr.speed2
        }
    }

    ImuSection {
        objectName: "suspImuSection"
        title: qsTr("IMU")
        prefix: "internal"
        total: section.figures("imu")
    }

    SectionContainer {
        objectName: "suspBrakesSection"

        LineHeader {
            title: qsTr("Brakes")
            titlesModel: [qsTr("Front"), qsTr("Rear")]
        }
        LineData {
            objectName: "suspBrakes"
            label: qsTr("Values")
            visible: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2
            data1Item.text: UiSettings.fixed(section.selecPreview ? section.selecPreview.fBrake : 0, 2) + " s"
            data1Item.color: Palette.brake1
            data2Item.text: UiSettings.fixed(section.selecPreview ? section.selecPreview.rBrake : 0, 2) + " s"
            data2Item.color: Palette.brake2
        }
    }

    SectionContainer {
        objectName: "suspPressureSection"
        visible: ChartsVisibMgr.pressure1 || ChartsVisibMgr.pressure2

        LineHeader { title: qsTr("Pressure") }
        Repeater {
            model: 2

            LineData {
                label: qsTr("Pressure") + " " + (index + 1)
                dataVar: section.figures("pressure" + (index + 1))
                unit: "bar"
                visible: ChartsVisibMgr["pressure" + (index + 1)]
            }
        }
    }

    ImuSection {
        objectName: "suspExtImu1Section"
        visible: ChartsVisibMgr.extImu1
        title: qsTr("External IMU") + " 1"
        prefix: "external1"
        total: section.figures("extImu1")
    }

    ImuSection {
        objectName: "suspExtImu2Section"
        visible: ChartsVisibMgr.extImu2
        title: qsTr("External IMU") + " 2"
        prefix: "external2"
        total: section.figures("extImu2")
    }

    SectionContainer {
        objectName: "suspSteeringSection"
        visible: ChartsVisibMgr.steering1

        LineHeader { title: qsTr("Steering") }
        LineData {
            label: qsTr("Position")
            dataVar: section.figures("steering")
            unit: "deg"
        }
        LineData {
            label: qsTr("Velocity")
            dataVar: section.figures("steeringVelo")
            unit: "deg/s"
        }
    }

    SectionContainer {
        objectName: "suspLeaningSection"
        visible: ChartsVisibMgr.leaningAngle

        LineHeader { title: qsTr("Leaning angle") }
        LineData {
            label: qsTr("Value")
            dataVar: section.figures("leaningAngle")
            unit: "deg"
        }
    }

    SectionContainer {
        objectName: "suspExtAccSection"
        visible: ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3

        LineHeader { title: qsTr("External acc") }
        Repeater {
            model: 3

            LineData {
                objectName: "suspExtAcc" + (index + 1)
                label: qsTranslate("most-used", "Acc") + " " + (index + 1)
                dataVar: section.figures("extAcc100g" + (index + 1))
                unit: "g"
            }
        }
    }
}
