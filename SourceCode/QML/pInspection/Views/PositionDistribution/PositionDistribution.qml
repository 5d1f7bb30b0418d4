import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Position distribution" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Position distribution"
    }
}
