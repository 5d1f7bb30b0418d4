import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

// A slim rounded bar.
ProgressBar {
    id: control

    property color barColor: Palette.accent
    property color bgColor: Palette.background

    padding: 2

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 8
        y: (control.height - height) / 2
        width: control.width
        height: 8
        radius: height / 2
        color: control.bgColor
    }

    contentItem: Item {
        implicitWidth: 96
        implicitHeight: 6

        Rectangle {
            y: (parent.height - height) / 2
            width: control.visualPosition * parent.width
            height: 6
            radius: height / 2
            color: control.barColor
        }
    }
}
