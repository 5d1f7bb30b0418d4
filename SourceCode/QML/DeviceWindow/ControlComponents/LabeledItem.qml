import QtQuick 2.15
import "../../CustomControls/LabeledControls"

// A form row whose right half holds any item, given as a component.
Base_LabeledItem {
    id: row

    property Component content

    Loader {
        width: row.width / 2
        height: row.height
        sourceComponent: row.content
        clip: true
    }
}
