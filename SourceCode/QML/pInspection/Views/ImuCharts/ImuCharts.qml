import QtQuick 2.15
import "../CustomControls"

// Placeholder page of the view "IMU charts" until the view itself is built.
ViewContainer {
    contentItem: PlaceholderContent {
        viewName: "IMU charts"
    }
}
