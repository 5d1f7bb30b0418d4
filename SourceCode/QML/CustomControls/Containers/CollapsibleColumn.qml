import QtQuick 2.15
import "../Animations"

Item {
    id: root

    default property alias columnChildren: column.data
    property alias spacing: column.spacing
    property bool collapsed: false

    width: parent ? parent.width : 0
    height: collapsed ? 0 : column.height
    visible: height > 0
    clip: true

    WidthHeightAnimationBehavior on height {}

    Column {
        id: column
        width: parent.width
        topPadding: 1
        bottomPadding: 1
    }
}
