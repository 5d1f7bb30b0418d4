import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

// A vertical flickable over one column.
Flickable {
    id: flickable

    default property alias columnChildren: column.data
    property int scrollPolicy: contentHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    property int columnWidth: scrollPolicy === ScrollBar.AlwaysOn ? width - 2 * UiSettings.spacing : width
    property int columnSpacing: UiSettings.spacing

    contentWidth: width
    contentHeight: column.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    ScrollBar.vertical: ScrollBar {
        policy: flickable.scrollPolicy
    }

    Column {
        id: column
        width: flickable.columnWidth
        spacing: flickable.columnSpacing
    }
}
