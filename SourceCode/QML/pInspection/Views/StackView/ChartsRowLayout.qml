import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// One row of the stacked view: a titled panel and a chart beside it. Lower while the map and
// altitude panel takes its share of the screen.
RowLayout {
    width: parent ? parent.width : 0
    height: Layout.minimumHeight
    spacing: UiSettings.spacing
    Layout.fillWidth: true
    Layout.minimumHeight: (UiLogic.mapAltPanelVisible ? 0.112 : 0.16) * UiSettings.screenHeight
}
