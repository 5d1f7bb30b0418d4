import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

// A pop-up beside the side bar, for what the collapsed bar cannot show.
Popup {
    x: (typeof sideBar !== "undefined" ? sideBar.width : 0) + 2 * UiSettings.spacing
    y: 20
    padding: 0

    background: Rectangle {
        color: Palette.secondBackground
        radius: UiSettings.radiusH
        border.width: 1
        border.color: Palette.accent
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
