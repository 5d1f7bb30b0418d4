import QtQuick 2.15
import JolTypes 1.0
import "../Controls"

// One run's rows in a legend panel, under that run's header strip.
Column {
    id: block

    property int run: 1

    objectName: "runBlock" + run
    width: parent ? parent.width : implicitWidth
    spacing: 2

    Run1Header {
        visible: block.run === 1
    }
    Run2Header {
        visible: block.run === 2
    }
}
