import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// The title row of a table: a title cell filling what the column titles leave, then one cell
// per column title.
Item {
    id: header

    property string title: ""
    property var titlesModel: [qsTranslate("most-used", "Avg"), qsTranslate("most-used", "Max")]
    property real titlesSectWidth: 0.6
    property real widthRatio: titlesSectWidth / titlesModel.length
    property bool isMainTitle: true
    // The column titles of an IMU axis table.
    readonly property var imuTitles: [qsTranslate("most-used", "Min"), qsTranslate("most-used", "Avg") + " -",
        qsTranslate("most-used", "Avg") + " +", qsTranslate("most-used", "Max")]

    width: parent ? parent.width : 0
    height: 1.5 * titleText.implicitHeight

    Rectangle {
        id: titleCell
        width: Math.max(0, header.width * (1 - header.widthRatio * header.titlesModel.length))
        height: header.height
        radius: UiSettings.radiusL
        color: header.title === "" ? Palette.none : header.isMainTitle ? Palette.accent : Palette.background

        C_Text {
            id: titleText
            anchors.left: parent.left
            anchors.leftMargin: UiSettings.spacing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            font.bold: true
            elide: Text.ElideRight
            color: header.isMainTitle ? Palette.background : Palette.accent
        }
    }

    Row {
        anchors.left: titleCell.right
        height: header.height

        Repeater {
            model: header.titlesModel

            Item {
                width: header.widthRatio * header.width
                height: header.height

                C_Text {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    text: modelData
                    font.bold: true
                    elide: Text.ElideRight
                    color: Palette.accent
                }
            }
        }
    }
}
