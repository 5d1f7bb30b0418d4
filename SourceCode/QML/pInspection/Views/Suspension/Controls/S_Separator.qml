import QtQuick 2.15
import "../../../../CustomControls/Advanced"

// A thin rule between the rows of a legend group, with a little air above and below.
Item {
    width: parent ? parent.width : 0
    implicitHeight: 6
    height: implicitHeight

    TP_Separator {
        anchors.verticalCenter: parent.verticalCenter
    }
}
