import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

RowLayout {
    id: layout

    property Component leftContent
    property Component rightContent

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    Loader {
        Layout.preferredWidth: layout.width / 2 - layout.spacing / 2
        Layout.maximumWidth: Layout.preferredWidth
        Layout.minimumWidth: Layout.preferredWidth
        sourceComponent: layout.leftContent
    }
    Loader {
        Layout.fillWidth: true
        sourceComponent: layout.rightContent
    }
}
