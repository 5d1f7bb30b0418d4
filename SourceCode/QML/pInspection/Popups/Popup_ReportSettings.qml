import QtQuick 2.15
import "../../CustomControls/Containers"
import "../Views/CustomControls"

// Placeholder pop-up "Report settings" until it is built.
C_Popup {
    title: "Report settings"
    content: PlaceholderContent {
        viewName: "Report settings"
    }
}
