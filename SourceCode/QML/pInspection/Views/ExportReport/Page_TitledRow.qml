import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// One row of a report page: its title read upwards in a strip at the left, the row's one
// child (a chart) filling the rest. Rows share the page's height equally.
RowLayout {
    id: row

    property string title: ""
    default property alias content: holder.data
    readonly property alias titleText: label

    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.preferredHeight: 1
    spacing: UiSettings.spacing

    Rectangle {
        Layout.fillHeight: true
        Layout.preferredWidth: 1.5 * label.implicitHeight
        radius: UiSettings.radiusH
        color: Palette.background

        C_Text {
            id: label
            anchors.centerIn: parent
            // Laid out across, then turned; as long as the strip is tall.
            width: Math.min(implicitWidth, parent.height)
            elide: Text.ElideRight
            rotation: 270
            fontSize: 20
            text: row.title
        }
    }

    Item {
        id: holder
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
