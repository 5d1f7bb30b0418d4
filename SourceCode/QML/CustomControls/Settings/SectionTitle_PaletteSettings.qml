import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

TitledPanel_Settings {
    id: panel

    property bool showHeaderHint: true
    // Each caption stands over its column of pickers (two squares of 0.8 unit height, and half
    // of the gap beside them).
    readonly property real captionWidth: 1.6 * UiSettings.unitHeight + UiSettings.spacing

    titleBandHeight: showHeaderHint ? Math.max(titleRect.height, hint.height) : titleRect.height

    Rectangle {
        id: hint
        visible: panel.showHeaderHint
        anchors.right: parent.right
        anchors.rightMargin: UiSettings.spacing
        y: panel.titleBandHeight - height
        // A caption too long for one line takes a second one rather than being cut.
        height: Math.max(panel.titleRect.height, Math.max(mainCaption.contentHeight, compCaption.contentHeight) + 6)
        width: captions.width
        color: Palette.background
        radius: UiSettings.radiusL

        Row {
            id: captions
            height: parent.height

            C_Text {
                id: mainCaption
                objectName: "paletteCaptionMain"
                width: panel.captionWidth
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Main run")
                fontSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Rectangle {
                width: 1
                height: parent.height
                color: Palette.secondBackground
            }
            C_Text {
                id: compCaption
                objectName: "paletteCaptionComparison"
                width: panel.captionWidth
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Comparison run")
                fontSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}
