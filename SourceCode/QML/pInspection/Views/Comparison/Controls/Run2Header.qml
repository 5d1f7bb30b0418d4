import QtQuick 2.15
import JolTypes 1.0

// The comparison run's strip: "Run 2", and its name once it is open.
RunHeader {
    objectName: "run2Header"
    color: Palette.run2_t
    text: qsTr("Run") + " 2" + (jolComparRun.isOpen ? " : " + jolComparRun.summary.summaryData.runName : "")
}
