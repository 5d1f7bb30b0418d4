import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Incremental charts" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Incremental charts"
    }
}
