import QtQuick 2.15
import JolTypes 1.0
import ".."
import "../Basics"
import "../Advanced"
import "../LabeledControls"

Base_LabeledItem {
    id: row

    property string mainDataTxt
    property string compDataTxt
    property string dataUnit: ""
    property bool isComparison: typeof isCompView !== "undefined" ? isCompView : false

    // A figure without a value ("-") goes without its unit.
    function withUnit(value) {
        return dataUnit !== "" && value !== "-" ? value + " " + dataUnit : value
    }

    // Beside a second run the two values take three fifths of the row, so that a travel pair
    // ("91.1 % - 145.8 mm") stays whole; the label wraps or shrinks into the rest.
    label.width: isComparison ? Math.round(0.4 * width) : width / 2

    Row {
        width: row.width - row.label.width
        height: row.height

        // The main value fills what the comparison value and the rule leave.
        SummaryValue {
            width: row.isComparison ? parent.width - compValue.width - 1 : parent.width
            rightPadding: UiSettings.spacing
            text: row.withUnit(row.mainDataTxt)
        }
        VerticalSeparator {
            visible: row.isComparison
        }
        SummaryValue {
            id: compValue
            visible: row.isComparison
            width: parent.width / 2 + 1
            leftPadding: UiSettings.spacing
            text: row.withUnit(row.compDataTxt)
        }
    }

    // A value shows its full text as a tooltip while it is elided and hovered.
    component SummaryValue: C_Text {
        id: value

        height: row.height
        verticalAlignment: Text.AlignVCenter
        // A value shrinks to its cell, on two lines if need be, rather than lose its end.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
        elide: Text.ElideRight

        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
        C_ToolTip {
            text: value.text
            visible: hover.containsMouse && value.truncated
            delay: 100
        }
    }
}
