import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Animations"
import "../../../../CustomControls/Basics"

// One figure of a legend row. With a series and a marker flag it is a button: a click toggles
// that marker of the series (average line, maximum point, ...) and runs the view's update
// cycle; it is lit while the marker is on or the pointer is over it. An empty text hides it.
MouseArea {
    id: cell

    property string text
    property QtObject chartItem: null
    property string markerFlag: ""
    readonly property bool clickable: chartItem !== null && markerFlag !== ""
    readonly property bool markerOn: clickable && chartItem[markerFlag] === true
    readonly property bool lit: clickable && (markerOn || containsMouse)
    property alias label: label

    visible: text !== ""
    enabled: clickable
    hoverEnabled: clickable
    implicitHeight: label.implicitHeight + 6

    onClicked: {
        if (!clickable)
            return
        chartItem[markerFlag] = !chartItem[markerFlag]
        JolSM.updateViewCycle()
    }

    Rectangle {
        anchors.fill: parent
        radius: UiSettings.radiusL
        color: cell.pressed && cell.lit ? Qt.darker(Palette.accent, 1.2) : cell.lit ? Palette.accent : "transparent"
        HoverColorAnimationBehavior on color {}
    }

    C_Text {
        id: label
        objectName: "valueText"
        anchors.centerIn: parent
        width: cell.width
        text: cell.text
        fontSize: 13
        // A figure shrinks to its cell rather than lose its end.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: cell.lit ? Palette.background : Palette.foreground
    }
}
