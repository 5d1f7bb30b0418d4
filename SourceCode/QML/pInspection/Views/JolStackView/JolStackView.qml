import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Stack view" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Stack view"
    }
}
