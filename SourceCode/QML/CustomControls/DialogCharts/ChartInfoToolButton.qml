import QtQuick 2.15
import JolTypes 1.0

// An information button whose tooltip explains a chart. The hint is our own text, so the
// tooltip may use rich text.
ChartToolButton {
    id: control

    property string hintText

    btnIcon: "information"
    text: "<b><i>" + qsTr("Info") + "</i></b>" + " :" + "<br>" + hintText

    Component.onCompleted: {
        btnTooltip.contentItem.textFormat = Text.RichText
        btnTooltip.width = Qt.binding(function () { return UiSettings.screenWidth / 4 })
    }
}
