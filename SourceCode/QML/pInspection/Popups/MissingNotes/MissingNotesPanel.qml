import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../../CustomControls/Containers"

// The four values of one suspension (the keys with one digit) in the missing-notes pop-up.
TitledPanel {
    id: panel

    property int digit
    property var form

    Layout.alignment: Qt.AlignTop
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    Layout.preferredHeight: childrenRect.height

    contentItem: Column {
        MissingNoteField { form: panel.form; labelTxt: qsTr("Suspension travel"); key: "SuspTravel" + panel.digit }
        MissingNoteField { form: panel.form; labelTxt: qsTr("Wheel travel"); key: "WheelTravel" + panel.digit }
        MissingNoteField { form: panel.form; labelTxt: qsTr("Sensor length"); key: "SensorLength" + panel.digit }
        MissingNoteField { form: panel.form; labelTxt: qsTr("Wheel size"); key: "WheelSize" + panel.digit }
    }
}
