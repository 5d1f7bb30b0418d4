import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Advanced"
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Containers"

// The comparison run's shift: shown while it is shifted or the alignment toggle is on. The
// shift is a count of the comparison run's samples, shown in seconds at its sampling rate, as
// the chart interactor converts a dragged time.
C_Container {
    id: panel

    // The channel chart's interactor, which knows the comparison run's sampling rate.
    property Item interactor: null
    readonly property int shiftValue: jolModel2.shiftValue
    readonly property real samplingRate: interactor ? interactor.comparisonSamplingRate() : 1000
    readonly property string shiftText: qsTr("Shift time") + " : " + UiSettings.fixed(shiftValue / samplingRate, 3) + " s"
    property alias resetButton: resetButton
    property alias infoButton: infoButton

    // Back to the unshifted comparison run, compared anew.
    function reset() {
        jolModel2.resetShiftValue()
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        SelecMgr.updateComparisonRun()
    }

    objectName: "compShiftPanel"
    visible: shiftValue !== 0 || UiLogic.compDragRunChecked
    width: parent ? parent.width : implicitWidth
    height: visible ? UiSettings.unitHeight : 0

    C_Text {
        id: label
        objectName: "compShiftText"
        anchors.left: parent.left
        anchors.right: resetButton.left
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: UiSettings.spacing
        text: panel.shiftText
        elide: Text.ElideRight
        color: Palette.compDragTime
    }

    IconToolButton {
        id: resetButton
        objectName: "compShiftReset"
        anchors.right: infoButton.left
        btnIcon: "reset"
        tooltipText: qsTr("Reset")
        enabled: panel.shiftValue !== 0
        onClicked: panel.reset()
    }

    IconToolButton {
        id: infoButton
        objectName: "compShiftInfo"
        anchors.right: parent.right
        btnIcon: "information"
        tooltipText: "<i>" + qsTr("How to use it ?") + "</i><br>"
                     + qsTr("Click on the lines of the second run and move them accordingly to the desired position.")
        Component.onCompleted: {
            tooltip.contentItem.textFormat = Text.RichText
            tooltip.width = Qt.binding(function () { return UiSettings.screenWidth / 4 })
        }
    }
}
