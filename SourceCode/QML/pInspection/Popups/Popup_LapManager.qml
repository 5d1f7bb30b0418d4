import QtQuick 2.15
import "../../CustomControls/Containers"
import "../Views/CustomControls"

// Placeholder pop-up "Lap manager" until it is built.
C_Popup {
    title: "Lap manager"
    content: PlaceholderContent {
        viewName: "Lap manager"
    }
}
