import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Position vs velocity" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Position vs velocity"
    }
}
