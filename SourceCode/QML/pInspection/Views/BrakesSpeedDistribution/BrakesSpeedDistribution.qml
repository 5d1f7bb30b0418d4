import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Brakes and speed distribution" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Brakes and speed distribution"
    }
}
