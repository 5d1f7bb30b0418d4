import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// A column of notes fields.
Column {
    width: parent ? parent.width : 0
    Layout.fillWidth: true
    Layout.preferredWidth: 0.4 * UiSettings.screenWidth
    spacing: 5
    topPadding: 5
    bottomPadding: 5
}
