import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/Settings"

// The preferences: runs folder, sensor lengths, chart colours and axis scales. Fields write
// through to the settings and the palette at once; only OK and Apply write the store.
Window {
    id: settingsWindow

    property alias pageStack: pageStack
    property alias cancelQuestion: cancelQuestion
    property alias pageGeneral: pageGeneral
    property alias pageSensors: pageSensors
    property alias pagePalette: pagePalette
    property alias pageAxisScale: pageAxisScale
    readonly property var pageButtons: [generalButton, sensorsButton, paletteButton, axisScaleButton]

    // Writes the preferences and the palette; the charts redraw when colours or scales changed.
    function save() {
        JolSettings.writeSettings()
        if (Palette.paletteUnsaved || pageStack.currentIndex === 3)
            JolSM.updateViewCycle()
        Palette.saveCurrentPalette()
    }

    function ok() {
        save()
        close()
    }

    function cancel() {
        if (Palette.paletteUnsaved) {
            discardQuestionAsked = true
            cancelQuestion.open()
        } else {
            close()
        }
    }

    // Yes to the question: back to what the store holds.
    function discardAndClose() {
        discardQuestionAsked = false
        cancelQuestion.close()
        JolSettings.loadSettings()
        Palette.loadPalette()
        close()
    }

    // The discard question is waiting for its answer.
    property bool discardQuestionAsked: false

    title: UiSettings.appName + " - " + qsTr("Settings")
    minimumWidth: UiSettings.screenWidth / 2
    color: Palette.background
    visible: false

    onVisibleChanged: {
        if (!visible)
            return
        width = Math.max(UiSettings.screenWidth * 0.5, 800)
        height = Math.max(UiSettings.screenHeight * 0.6, 600)
        x = (UiSettings.screenWidth - width) / 2
        y = (UiSettings.screenHeight - height) / 2
    }

    // Esc is Cancel; the discard question, while it is up, answers Esc itself.
    Shortcut {
        sequence: StandardKey.Cancel
        context: Qt.WindowShortcut
        enabled: settingsWindow.visible && !cancelQuestion.visible
        onActivated: settingsWindow.cancel()
    }

    ButtonGroup {
        id: settingsBtnGroup
        exclusive: true
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: Math.max(UiSettings.screenWidth * 0.04, 150)
            Layout.maximumWidth: Math.max(UiSettings.screenWidth * 0.05, 200)
            color: Palette.secondBackground
            radius: UiSettings.radiusH

            Column {
                anchors.fill: parent
                anchors.margins: UiSettings.spacing
                spacing: UiSettings.spacing

                ToolButton_Settings {
                    id: generalButton
                    text: qsTr("General")
                    btnIcon: "settings"
                    checked: true
                    onCheckedChanged: if (checked) pageStack.currentIndex = 0
                }
                ToolButton_Settings {
                    id: sensorsButton
                    text: qsTr("Sensors")
                    btnIcon: "sensors"
                    onCheckedChanged: if (checked) pageStack.currentIndex = 1
                }
                ToolButton_Settings {
                    id: paletteButton
                    text: qsTr("Color palette")
                    btnIcon: "palette"
                    onCheckedChanged: if (checked) pageStack.currentIndex = 2
                }
                ToolButton_Settings {
                    id: axisScaleButton
                    text: qsTr("Axis scale")
                    btnIcon: "axis_scale"
                    onCheckedChanged: if (checked) pageStack.currentIndex = 3
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: UiSettings.spacing

            StackLayout {
                id: pageStack
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: 0

                Page_General {
                    id: pageGeneral
                    window: settingsWindow
                }
                Page_Sensors {
                    id: pageSensors
                }
                Page_Palette {
                    id: pagePalette
                }
                Page_AxisScale {
                    id: pageAxisScale
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(0.7 * UiSettings.unitHeight, 25)

                C_Button {
                    objectName: "settingsResetPalette"
                    anchors.left: parent.left
                    height: parent.height
                    width: 3 * UiSettings.unitHeight
                    visible: pageStack.currentIndex === 2
                    text: qsTr("Reset palette")
                    onClicked: Palette.resetPalette()
                }

                Row {
                    anchors.right: parent.right
                    height: parent.height
                    spacing: UiSettings.spacing

                    C_Button {
                        objectName: "settingsOk"
                        width: 3 * UiSettings.unitHeight
                        height: parent.height
                        text: qsTr("OK")
                        highlighted: true
                        onClicked: settingsWindow.ok()
                    }
                    C_Button {
                        objectName: "settingsCancel"
                        width: 3 * UiSettings.unitHeight
                        height: parent.height
                        text: qsTr("Cancel")
                        onClicked: settingsWindow.cancel()
                    }
                    C_Button {
                        objectName: "settingsApply"
                        width: 3 * UiSettings.unitHeight
                        height: parent.height
                        text: qsTr("Apply")
                        onClicked: settingsWindow.save()
                    }
                }
            }
        }
    }

    MessageDialog {
        id: cancelQuestion
        title: UiSettings.appName + " - " + qsTr("Warning")
        icon: StandardIcon.Warning
        text: qsTr("You will lose any unsaved changes, would you like to continue ?")
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: settingsWindow.discardAndClose()
        onNo: settingsWindow.discardQuestionAsked = false
        onRejected: settingsWindow.discardQuestionAsked = false
    }
}
