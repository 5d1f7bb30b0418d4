import QtQuick 2.15
import QtQuick.Controls 2.15

// The frame of a view page: hidden until the stack view shows it, a clipped flickable with a
// vertical scroll bar, and a loader filling it with the view's content.
Item {
    id: container

    property Component contentItem
    property int scrollBarPolicy: ScrollBar.AsNeeded
    property alias flickable: flick
    property alias contentLoader: loader

    visible: false

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Math.max(height, loader.item ? loader.item.implicitHeight : 0)

        ScrollBar.vertical: ScrollBar {
            policy: container.scrollBarPolicy
        }

        Loader {
            id: loader
            width: flick.contentWidth
            height: flick.contentHeight
            sourceComponent: container.contentItem
        }
    }
}
