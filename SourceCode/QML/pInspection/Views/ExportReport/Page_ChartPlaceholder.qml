import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// Stands in on a report page for a distribution chart whose document is not in this build
// yet, with the members the page uses, so that the page loads and prints a labelled frame.
Rectangle {
    id: placeholder

    property string chartName: ""
    property int suspTravelType: 0
    property int suspTravelUnit: 0
    property int renderCount: 0

    function renderJolChart() { renderCount++ }
    function updateJolChart() { renderCount++ }

    radius: UiSettings.radiusH
    color: Palette.contentBackground

    C_Text {
        anchors.centerIn: parent
        text: placeholder.chartName
    }
}
