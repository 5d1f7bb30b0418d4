import QtQuick 2.15
import JolTypes 1.0

// The main run's strip: "Run 1", and its name once it is open.
RunHeader {
    objectName: "run1Header"
    color: Palette.run1_t
    text: qsTr("Run") + " 1" + (jolMainRun.isOpen ? " : " + jolSummaryData.runName : "")
}
