import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// What a report page's chart tells, as wrapped text across the page.
Rectangle {
    id: section

    property alias text: label.text
    readonly property alias label: label

    Layout.fillWidth: true
    Layout.preferredHeight: label.implicitHeight + 2 * UiSettings.spacing
    radius: UiSettings.radiusH
    color: Palette.foreground

    C_Text {
        id: label
        x: UiSettings.spacing
        y: UiSettings.spacing
        width: section.width - 2 * UiSettings.spacing
        wrapMode: Text.WordWrap
        color: Palette.background
    }
}
