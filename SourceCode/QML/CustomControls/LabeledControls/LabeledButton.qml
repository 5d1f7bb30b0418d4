import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Base_LabeledItem {
    id: row

    property string dataTxt
    property alias button: button

    C_Button {
        id: button
        width: row.width / 2 - UiSettings.spacing
        height: row.height
        text: row.dataTxt
        clip: true
    }
}
