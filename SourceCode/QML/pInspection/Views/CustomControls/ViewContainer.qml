import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

// The frame of a view page: hidden until the stack view shows it, a clipped flickable with a
// vertical scroll bar, and a loader filling it with the view's content. The content is never
// shorter than a share of the screen, so a small window scrolls instead of squeezing charts.
// The content is made the first time the page is shown and kept from then on: a view never
// visited holds none of its charts, and one shown catches up through its update counter. A
// view whose content must be complete at its first frame (parts made in the background, charts
// drawn on a timer) makes it with the page instead (`contentAtStart`).
Item {
    id: container

    property Component contentItem
    property int scrollBarPolicy: ScrollBar.AsNeeded
    property alias flickable: flick
    property alias contentLoader: loader
    // The content's least height as a share of the screen height.
    property real minimumContentShare: UiSettings.lowerResolutionScreen ? 0.6 : 0.5
    property bool contentAtStart: false
    // Latched by the first showing.
    property bool contentWanted: visible || contentAtStart
    onVisibleChanged: if (visible) contentWanted = true

    visible: false

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: container.width
        contentHeight: Math.max(container.height, container.minimumContentShare * UiSettings.screenHeight)

        ScrollBar.vertical: ScrollBar {
            policy: container.scrollBarPolicy
        }

        Loader {
            id: loader
            width: flick.contentWidth
            height: flick.contentHeight
            active: container.contentWanted
            sourceComponent: container.contentItem
        }
    }
}
