import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// One axis of an inertial sensor: a label, then its lowest value, the averages of its negative
// and of its positive samples, and its highest value.
Item {
    id: line

    property string label: ""
    property QtObject dataVar: null
    property real data1: dataVar ? dataVar.min : 0
    property real data2: dataVar ? dataVar.avgNeg : 0
    property real data3: dataVar ? dataVar.avgPos : 0
    property real data4: dataVar ? dataVar.max : 0
    property string unit: ""

    readonly property real _labelWidth: width * (1 - 4 * 0.17)

    width: parent ? parent.width : 0
    height: 1.5 * labelText.implicitHeight

    C_Text {
        id: labelText
        anchors.left: parent.left
        anchors.leftMargin: UiSettings.spacing
        anchors.verticalCenter: parent.verticalCenter
        width: line._labelWidth - UiSettings.spacing
        text: line.label
        elide: Text.ElideRight
    }

    Repeater {
        model: [line.data1, line.data2, line.data3, line.data4]

        C_Text {
            x: line._labelWidth + index * line.width * 0.17
            width: line.width * 0.17
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: isFinite(modelData) ? modelData.toFixed(1) + " " + line.unit : "-"
        }
    }
}
