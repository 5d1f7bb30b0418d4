import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// The colour scale of the chosen characteristic: its range, or the two brakes for "Brakes".
Rectangle {
    id: legend

    // The characteristic selector's index (a MapChars value) and its background opacity.
    property int characteristicIndex: 0
    property real bgOpacity: 0.75
    readonly property bool brakes: characteristicIndex === 4
    readonly property alias leftText: leftLabel.text
    readonly property alias rightText: rightLabel.text
    readonly property alias gradientStops: scale.stops

    visible: characteristicIndex !== 0
    width: row.width + 2 * UiSettings.spacing
    radius: UiSettings.radiusL
    color: Qt.rgba(Palette.secondBackground.r, Palette.secondBackground.g, Palette.secondBackground.b,
                   Palette.secondBackground.a * bgOpacity)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: UiSettings.spacing

        C_Text {
            id: leftLabel
            anchors.verticalCenter: parent.verticalCenter
            fontSize: 12
            text: legend.brakes ? "F brake" : UiSettings.fixed(jolMapChars.characteristicMin, 0)
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: Math.max(6, 0.3 * legend.height)
            radius: height / 2
            gradient: Gradient {
                id: scale
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: legend.brakes ? Palette.brake1 : "#00ff00" }
                GradientStop { position: 0.33; color: legend.brakes ? Palette.brake1 : "#ffff00" }
                GradientStop { position: 0.66; color: legend.brakes ? Palette.brake2 : "#ff0000" }
                GradientStop { position: 1.0; color: legend.brakes ? Palette.brake2 : "#0000ff" }
            }
        }

        C_Text {
            id: rightLabel
            anchors.verticalCenter: parent.verticalCenter
            fontSize: 12
            text: legend.brakes ? "R brake" : UiSettings.fixed(jolMapChars.characteristicMax, 0)
        }
    }
}
