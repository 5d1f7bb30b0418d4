import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Basics"

// The trigger laps of a timing-device run that used the external trigger.
Rectangle {
    id: list

    readonly property bool closedLaps: jolHeaderData.lapType
    readonly property var laps: jolMainRun.externalTrigger.laps

    objectName: "triggerTimeList"
    visible: CppUiLogic.deviceType === DeviceType.Zuroza && jolHeaderData.externalTrigger
    height: (closedLaps ? 0.2 : 0.1) * UiSettings.screenHeight
    color: Palette.background
    radius: UiSettings.radiusH
    clip: true

    Column {
        id: header
        width: parent.width

        C_Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Trigger time"
            fontSize: 16
        }
        Row {
            visible: list.closedLaps
            width: parent.width
            C_Text { width: parent.width / 2; horizontalAlignment: Text.AlignHCenter; text: "Laps" }
            C_Text { width: parent.width / 2; horizontalAlignment: Text.AlignHCenter; text: "Lap time" }
        }
    }

    ListView {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: list.laps
        delegate: Row {
            width: ListView.view.width
            C_Text {
                visible: list.closedLaps
                width: parent.width / 2
                horizontalAlignment: Text.AlignHCenter
                text: index + 1
            }
            C_Text {
                width: list.closedLaps ? parent.width / 2 : parent.width
                horizontalAlignment: Text.AlignHCenter
                text: CppUiLogic.formattedTimeFromSecs(modelData)
            }
        }
    }
}
