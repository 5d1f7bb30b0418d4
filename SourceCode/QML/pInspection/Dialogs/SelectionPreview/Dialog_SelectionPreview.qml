import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../Views/CustomControls"
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Basics"
import "../../../CustomControls/Containers"

// The figures of a range the user marks on a chart while holding the space bar, without
// applying that range to the views: a compact table over the stacked-charts view, sectioned
// tables with velocities and IMU axes over the suspension view.
DialogWindow {
    id: dialog

    property QtObject selecPreview: Jol.run.selecPreview
    // The view whose layout is shown: the one current at the last trigger.
    property int _view: 1

    objectName: "selecPreviewDialog"
    winTitle: qsTr("Selection preview")
    winWidth: 0.3 * UiSettings.screenWidth
    winHeight: UiSettings.screenHeight * (_view === JolViews.StackView ? 0.3 : 0.7)

    Connections {
        target: UiLogic

        function onTriggerSelecPreview(start, end) {
            dialog._view = UiLogic.currentView
            dialog.selecPreview.calculateForRange(UiLogic.currentView, start, end)
            // An open window takes the height of the layout it now shows.
            if (dialog.visible)
                dialog.height = dialog.winHeight
            dialog.open()
        }
    }

    // The travel rows follow the travel type and unit while the window is shown.
    Connections {
        target: CppUiLogic
        enabled: dialog.visible

        function onSuspTravelTypeChanged() {
            dialog.selecPreview.calculateSuspensions()
        }
        function onSuspTravelUnitChanged() {
            dialog.selecPreview.calculateSuspensions()
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing

        Row {
            id: header

            readonly property real boxWidth: (width - timerBox.width - 2 * spacing) / 2

            width: parent.width
            height: startBox.implicitHeight
            spacing: UiSettings.spacing

            component TimeBox: C_Container {
                property alias title: titleText.text
                property alias time: timeText.text

                implicitHeight: titleText.implicitHeight + timeText.implicitHeight + 3 * UiSettings.spacing

                C_Text {
                    id: titleText
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: UiSettings.spacing
                    font.bold: true
                    color: Palette.accent
                }
                C_Text {
                    id: timeText
                    objectName: "timeText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: titleText.bottom
                    anchors.topMargin: UiSettings.spacing
                }
            }

            TimeBox {
                id: startBox
                objectName: "timeStartBox"
                width: header.boxWidth
                height: header.height
                title: qsTr("Time start") + " :"
                time: dialog.selecPreview ? dialog.selecPreview.timeStart : ""
            }
            Rectangle {
                id: timerBox
                width: 0.7 * UiSettings.unitHeight
                height: header.height
                radius: UiSettings.radiusH
                color: Palette.accent

                ColouredImage {
                    anchors.centerIn: parent
                    width: parent.width * 0.6
                    height: width
                    source: toSvg("timer")
                    color: Palette.background
                }
            }
            TimeBox {
                objectName: "timeEndBox"
                width: header.boxWidth
                height: header.height
                title: qsTr("Time end") + " :"
                time: dialog.selecPreview ? dialog.selecPreview.timeEnd : ""
            }
        }

        C_Flickable {
            id: flickable
            objectName: "previewFlickable"
            anchors.top: header.bottom
            anchors.topMargin: UiSettings.spacing
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentHeight: content.height

            Column {
                id: content
                // Room for the scroll bar when the tables are taller than the area.
                width: flickable.width - (height > flickable.height ? 2 * UiSettings.spacing : 0)

                StackViewSection {
                    objectName: "stackViewSection"
                    selecPreview: dialog.selecPreview
                    visible: dialog._view === JolViews.StackView
                }
                SuspensionViewSection {
                    objectName: "suspensionViewSection"
                    selecPreview: dialog.selecPreview
                    visible: dialog._view === JolViews.SuspensionView
                }
            }
        }
    }
}
