import QtQuick 2.15
import "../../CustomControls/Containers"
import "../Views/CustomControls"

// Placeholder pop-up "Spring calculator" until it is built.
C_Popup {
    title: "Spring calculator"
    content: PlaceholderContent {
        viewName: "Spring calculator"
    }
}
