import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0

// A zero command of a chart menu: offers to apply the zero at the clicked point or to reset the
// one that is applied, runs it (zeroCommand, reset or not) and refreshes the window statistics
// without moving the window.
Platform.MenuItem {
    id: entry

    property bool applied: false
    property string applyText: qsTr("Apply Zero")
    property string resetText: qsTr("Reset Zero")

    signal zeroCommand(bool reset)

    text: applied ? resetText : applyText
    onTriggered: {
        entry.zeroCommand(entry.applied)
        SelecMgr.updateModelsRanges(false)
    }
}
