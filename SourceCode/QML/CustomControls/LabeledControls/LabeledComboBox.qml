import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Base_LabeledItem {
    id: row

    property alias comboBox: comboBox

    C_ComboBox {
        id: comboBox
        width: row.width / 2 - (row.fullWidth ? 0 : UiSettings.spacing)
        height: row.height
        fontSize: 13
    }
}
