import QtQuick 2.15
import "../Basics"

Base_LabeledItem {
    id: row

    property string dataTxt
    property alias dataTextItem: dataText

    C_Text {
        id: dataText
        width: row.width / 2
        height: row.height
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        text: row.dataTxt
        // A value shrinks to its cell rather than lose its end.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        clip: true
    }
}
