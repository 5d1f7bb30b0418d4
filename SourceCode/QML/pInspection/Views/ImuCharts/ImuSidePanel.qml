import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The series choice of one IMU tab ("p" position, "v" velocity), beside the chart and in the
// full-size dialog, where the suspension buttons are always listed.
Column {
    id: panel

    property string prefix: "p"
    property bool inDialog: false

    readonly property bool suspension: CppUiLogic.suspTravelType === SuspTravelType.Suspension
    readonly property var suspButtons: {
        var front = { text: suspension ? qsTr("Fork") : qsTr("Front"), colour: Palette.susp1,
                      flag: prefix + "ImuSusp1Checked", shown: inDialog || ChartsVisibMgr.susp1 }
        var rear = { text: suspension ? qsTr("Shock") : qsTr("Rear"), colour: Palette.susp2,
                     flag: prefix + "ImuSusp2Checked", shown: inDialog || ChartsVisibMgr.susp2 }
        return inDialog && prefix === "p" ? [rear, front] : [front, rear]
    }
    function axisButtons(kind, role) {
        return ["X", "Y", "Z"].map(function (a) {
            return { text: a, colour: Palette[role + a], flag: prefix + "Imu" + kind + a + "Checked" }
        })
    }

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    FlagButtonsPanel {
        objectName: "imuSuspensionGroup"
        visible: panel.inDialog || ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3
                 || ChartsVisibMgr.susp4
        title: panel.suspension ? qsTr("Suspension") : qsTr("Wheel")
        buttons: panel.suspButtons
    }
    FlagButtonsPanel {
        title: qsTr("Accelerometer")
        buttons: panel.axisButtons("Acc", "internalAcc")
    }
    FlagButtonsPanel {
        title: qsTr("Gyroscope")
        buttons: panel.axisButtons("Gyro", "internalGyro")
    }
    FlagButtonsPanel {
        objectName: "imuExternalGroup"
        visible: ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3
        title: qsTr("Ext. 1-axis acc")
        buttons: [1, 2, 3].map(function (k) {
            return { text: "Acc" + k, colour: Palette["externalAcc" + k + "_100g"],
                     flag: panel.prefix + "ExternalAcc" + k + "Checked", shown: ChartsVisibMgr["extAcc100g" + k] }
        })
    }
    ChartTypePanel {
        flag: panel.prefix + "ImuChartType"
        linesFirst: panel.inDialog
    }
}
