import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../../CustomControls/Custom"

// Below the stacked charts: "<" reaches one second further back, ">" one second further on,
// and the bar between them shows the window within the run and moves it, keeping its length.
Item {
    id: zoomIndicator

    readonly property bool runOpen: jolMainRun.isOpen
    readonly property real runDuration: jolModel.timeTo - jolModel.timeFrom
    // Start and end of the window, in seconds from the run's start.
    readonly property real windowStart: SelecMgr.selectionFromAxis * runDuration
    readonly property real windowEnd: SelecMgr.selectionToAxis * runDuration
    property alias scrollBar: bar
    property alias backButton: backButton
    property alias forwardButton: forwardButton

    // One second as a share of the run.
    function oneSecondStepAxis() {
        return 1 / runDuration
    }

    // One second as a share of the window.
    function oneSecondStep() {
        return 1 / (windowEnd - windowStart)
    }

    // Less than a second before the window: back to the run's start. The start is measured
    // from the run's own start, so a run whose time does not begin at 0 never gets a window
    // before its first sample.
    function stepBack() {
        if (SelecMgr.selectionFromAxis - oneSecondStepAxis() < 0)
            SelecMgr.selectionFrom = -(oneSecondStep() * windowStart)
        else
            SelecMgr.selectionFrom = -oneSecondStep()
        SelecMgr.selectionTo = 1
        SelecMgr.updateModelsRanges()
    }

    function stepForward() {
        if (SelecMgr.selectionToAxis + oneSecondStepAxis() > 1)
            return
        SelecMgr.selectionFrom = 0
        SelecMgr.selectionTo = 1 + oneSecondStep()
        SelecMgr.updateModelsRanges()
    }

    function refresh() {
        bar.size = Math.abs(SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis)
        bar.position = Math.min(SelecMgr.selectionFromAxis, SelecMgr.selectionToAxis)
    }

    function moveWindow() {
        var position = bar.position
        var size = bar.size
        SelecMgr.selectionFrom = 0
        SelecMgr.selectionTo = 1
        SelecMgr.setWindow(position, position + size)
        SelecMgr.updateModelsRanges()
    }

    height: 16
    Component.onCompleted: refresh()

    Connections {
        target: JolSM
        function onApplySelection(name) { zoomIndicator.refresh() }
    }

    Row {
        anchors.fill: parent
        spacing: 5

        CZI_RoundButton {
            id: backButton
            objectName: "zoomBack"
            height: parent.height
            text: "<"
            enabled: zoomIndicator.runOpen
            onClicked: zoomIndicator.stepBack()
        }

        ScrollBar {
            id: bar
            objectName: "zoomScrollBar"
            width: parent.width - backButton.width - forwardButton.width - 2 * parent.spacing
            height: 8
            anchors.verticalCenter: parent.verticalCenter
            orientation: Qt.Horizontal
            policy: ScrollBar.AlwaysOn
            enabled: zoomIndicator.runOpen
            padding: 0
            minimumSize: 0

            onPressedChanged: {
                if (!pressed)
                    zoomIndicator.moveWindow()
            }

            contentItem: Item {
                implicitHeight: 8

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Palette.accent
                }
                Rectangle {
                    width: parent.height
                    height: parent.height
                    radius: height / 2
                    color: Palette.secondBackground
                }
                Rectangle {
                    anchors.right: parent.right
                    width: parent.height
                    height: parent.height
                    radius: height / 2
                    color: Palette.secondBackground
                }
            }

            background: Rectangle {
                implicitHeight: 8
                radius: 5
                color: Palette.background
            }
        }

        CZI_RoundButton {
            id: forwardButton
            objectName: "zoomForward"
            height: parent.height
            text: ">"
            enabled: zoomIndicator.runOpen
            onClicked: zoomIndicator.stepForward()
        }
    }
}
