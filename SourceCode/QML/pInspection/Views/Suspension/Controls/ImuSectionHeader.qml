import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// The captions of the four-value rows: minimum, negative average, positive average, maximum,
// placed over their cells.
Item {
    id: header

    readonly property real cellRatio: 0.15
    readonly property var captions: [qsTranslate("most-used", "Min"), qsTranslate("most-used", "Avg") + "-",
        qsTranslate("most-used", "Avg") + "+", qsTranslate("most-used", "Max")]
    property alias labels: captionRepeater

    width: parent ? parent.width : implicitWidth
    implicitHeight: 1.4 * 13 * UiSettings.fontSizeRatio
    height: implicitHeight

    Repeater {
        id: captionRepeater
        model: 4
        C_Text {
            x: header.width - (4 - index) * header.cellRatio * header.width
            width: header.cellRatio * header.width
            anchors.verticalCenter: parent.verticalCenter
            text: header.captions[index]
            fontSize: 12
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
