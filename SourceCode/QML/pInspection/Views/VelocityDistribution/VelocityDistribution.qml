import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Velocity distribution" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Velocity distribution"
    }
}
