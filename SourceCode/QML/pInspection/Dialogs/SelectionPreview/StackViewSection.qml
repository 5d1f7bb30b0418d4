import QtQuick 2.15
import JolTypes 1.0

// The compact layout of the stacked-charts view: average and highest value of each channel the
// run carries.
Column {
    id: section

    property QtObject selecPreview: null

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    LineHeader {}

    Repeater {
        model: 4

        LineData {
            objectName: "stackSusp" + (index + 1)
            label: CppUiLogic["susp" + (index + 1) + "Label"]
            dataVar: section.selecPreview ? section.selecPreview["susp" + (index + 1)] : null
            visible: ChartsVisibMgr["susp" + (index + 1)]
        }
    }
    LineData {
        objectName: "stackSpeed1"
        label: ChartsVisibMgr.speed2 ? qsTr("F speed") : qsTr("Speed")
        dataVar: section.selecPreview ? section.selecPreview.speed1 : null
        unit: "Km/h"
        visible: ChartsVisibMgr.speed1
    }
    LineData {
        objectName: "stackSpeed2"
        label: qsTr("R speed")
        dataVar: section.selecPreview ? section.selecPreview.speed2 : null
        unit: "Km/h"
        visible: ChartsVisibMgr.speed2
    }
    LineData {
        objectName: "stackImu"
        label: qsTr("IMU")
        dataVar: section.selecPreview ? section.selecPreview.imu : null
        unit: "g"
        visible: ChartsVisibMgr.internalImu
    }
    LineData {
        objectName: "stackBrakes"
        label: qsTr("Brakes")
        visible: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2
        data1Item.text: qsTr("Front") + " : " + UiSettings.fixed(section.selecPreview ? section.selecPreview.fBrake : 0, 2) + " s"
        data1Item.color: Palette.brake1
        data2Item.text: qsTr("Rear") + " : " + UiSettings.fixed(section.selecPreview ? section.selecPreview.rBrake : 0, 2) + " s"
        data2Item.color: Palette.brake2
    }
    Repeater {
        model: 2

        LineData {
            objectName: "stackPressure" + (index + 1)
            label: qsTr("Pressure") + " " + (index + 1)
            dataVar: section.selecPreview ? section.selecPreview["pressure" + (index + 1)] : null
            unit: "bar"
            visible: ChartsVisibMgr["pressure" + (index + 1)]
        }
    }
    Repeater {
        model: 2

        LineData {
            objectName: "stackExtImu" + (index + 1)
            label: qsTr("IMU") + " " + (index + 1)
            dataVar: section.selecPreview ? section.selecPreview["extImu" + (index + 1)] : null
            unit: "g"
            visible: ChartsVisibMgr["extImu" + (index + 1)]
        }
    }
    LineData {
        objectName: "stackSteering"
        label: qsTr("Steering")
        dataVar: section.selecPreview ? section.selecPreview.steering : null
        unit: "deg"
        visible: ChartsVisibMgr.steering1
    }
    Repeater {
        model: 3

        LineData {
            objectName: "stackExtAcc" + (index + 1)
            label: qsTranslate("most-used", "Acc") + " " + (index + 1)
            dataVar: section.selecPreview ? section.selecPreview["extAcc100g" + (index + 1)] : null
            unit: "g"
            visible: ChartsVisibMgr["extAcc100g" + (index + 1)]
        }
    }
}
