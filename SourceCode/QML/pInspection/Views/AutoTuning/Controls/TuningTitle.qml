import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Advanced"

// An icon and a title, beside a row of tuning bars or above a column of them.
Item {
    id: title

    property string text
    property string icon
    property bool centered: false

    width: 0.15 * UiSettings.screenWidth
    height: Math.max(110, 0.1 * UiSettings.screenHeight)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: title.centered ? (title.width - width) / 2 : 0
        spacing: UiSettings.spacing

        ColouredImage {
            id: image
            anchors.verticalCenter: parent.verticalCenter
            width: 1.5 * UiSettings.unitHeight
            height: width
            source: title.icon !== "" ? UiSettings.iconsPath + title.icon + ".svg" : ""
            color: Palette.accent
        }
        C_Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, title.width - image.width - parent.spacing)
            text: title.text
            fontSize: 16
            wrapMode: Text.WordWrap
        }
    }
}
