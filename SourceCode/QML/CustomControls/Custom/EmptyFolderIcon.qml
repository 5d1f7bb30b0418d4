import QtQuick 2.15
import JolTypes 1.0
import "../Advanced"

// The mark of an empty list.
ColouredImage {
    anchors.centerIn: parent
    height: width
    source: "qrc:/Resources/PNG/empty_folder.png"
    color: Palette.background
    opacity: 0.25
}
