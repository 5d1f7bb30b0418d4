import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Basics"

// One row of figures: a label, then the average and the highest value of a PreviewData.
Item {
    id: line

    property string label: ""
    property QtObject dataVar: null
    property real data1: dataVar ? dataVar.avg : 0
    property real data2: dataVar ? dataVar.max : 0
    property string unit: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent ? "%" : "mm"
    // The value cells, so a row can show texts of its own in them.
    property alias data1Item: data1Text
    property alias data2Item: data2Text

    // A figure at one decimal with its unit; a range without samples has none.
    function valueText(value, decimals, unit) {
        return isFinite(value) ? value.toFixed(decimals) + " " + unit : "-"
    }

    width: parent ? parent.width : 0
    height: 1.5 * labelText.implicitHeight

    C_Text {
        id: labelText
        anchors.left: parent.left
        anchors.leftMargin: UiSettings.spacing
        anchors.verticalCenter: parent.verticalCenter
        width: line.width * 0.4 - UiSettings.spacing
        text: line.label
        elide: Text.ElideRight
    }

    C_Text {
        id: data1Text
        x: line.width * 0.4
        width: line.width * 0.3
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: line.valueText(line.data1, 1, line.unit)
    }

    C_Text {
        id: data2Text
        x: line.width * 0.7
        width: line.width * 0.3
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: line.valueText(line.data2, 1, line.unit)
    }
}
