import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../DeviceWindow/ControlComponents"

// The title of one section of a report page, across the page.
PanelTitleOnly {
    Layout.fillWidth: true
    Layout.preferredHeight: 1.5 * headerTxt.implicitHeight
    color: Palette.background
    headerTxt.fontSize: 24
}
