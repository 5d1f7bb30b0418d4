import QtQuick 2.15
import JolTypes 1.0

// The rows of one section of the preview, the full width of the layout.
Column {
    width: parent ? parent.width : 0
    spacing: UiSettings.spacing
}
