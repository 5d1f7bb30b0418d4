import QtQuick 2.15
import "../../CustomControls/Containers"
import "../Views/CustomControls"

// Placeholder pop-up "Leverage" until it is built.
C_Popup {
    title: "Leverage"
    content: PlaceholderContent {
        viewName: "Leverage"
    }
}
