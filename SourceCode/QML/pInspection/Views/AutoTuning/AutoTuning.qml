import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "Auto tuning" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "Auto tuning"
    }
}
