import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// Placeholder of the map and altitude panel until the map is built.
Item {
    clip: true

    C_Text {
        anchors.centerIn: parent
        text: "Map / Altitude"
        opacity: 0.5
    }
}
