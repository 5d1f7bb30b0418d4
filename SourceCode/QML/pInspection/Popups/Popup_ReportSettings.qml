import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"
import "../../CustomControls/Basics"
import "../../CustomControls/Advanced"
import "../../CustomControls/Containers"

// The report preferences: which pages go into the PDF report, how travel is shown, where and
// under which name the report is written, and the report templates. Every opening and closing
// reloads the stored preferences, so edits count only once applied.
C_Popup {
    id: reportPopup

    readonly property QtObject report: Jol.run.exportReport
    readonly property string defaultPattern: "(RunName)_(Timestamp)"
    property bool renameMode: false
    // The report is the run's that is read whole: not while another one is being read.
    readonly property bool exportAllowed: Jol.run.mainData.isOpen && !Jol.run.mainData.loading
                                          && FeatureMgr.menu.ExportReportAsPdf === true && !report.generatingPDF

    objectName: "reportSettingsPopup"
    // Keyboard focus for the rename and file-name fields.
    focus: true
    title: qsTr("Report preferences")
    width: Math.max(0.4 * UiSettings.screenWidth, 800)
    height: Math.max(0.7 * UiSettings.screenHeight, 650)

    onVisibleChanged: {
        renameMode = false
        report.loadPreferences()
    }

    function applyAndExport() {
        report.savePreferences()
        report.invokeExport(true)
        close()
    }
    function applyAndClose() {
        report.savePreferences()
        close()
    }

    content: Component {
        Item {
            id: body

            readonly property QtObject report: Jol.run.exportReport
            readonly property real rowHeight: 1.5 * UiSettings.spacing + 24 * UiSettings.fontSizeRatio

            Column {
                anchors.fill: parent
                spacing: UiSettings.spacing

                Row {
                    id: topRow
                    width: parent.width
                    spacing: UiSettings.spacing

                    // Left: the pages.
                    TitledPanel {
                        width: (topRow.width - topRow.spacing) / 2
                        title: qsTr("Report pages")
                        contentItem: Column {
                            padding: UiSettings.spacing
                            Repeater {
                                model: [
                                    { text: qsTr("Notes page"), flag: "notes_Visible" },
                                    { text: qsTr("Summary page"), flag: "summary_Visible" },
                                    { text: qsTr("Stack view page"), flag: "stackView_Visible" },
                                    { text: qsTr("Position distribution page"), flag: "posDist_Visible" },
                                    { text: qsTr("Velocity distribution page"), flag: "veloDist_Visible" },
                                    { text: qsTr("Stroke length page"), flag: "strokeLength_Visible" },
                                    { text: qsTr("Acc gyro distribution page"), flag: "accGyroDist_Visible" },
                                    { text: qsTr("Brakes speed distribution page"), flag: "brakeSpeedDist_Visible" },
                                    { text: qsTr("Position vs velocity page"), flag: "posVsVelo_Visible" },
                                    { text: qsTr("Incremental charts page"), flag: "incCharts_Visible" }
                                ]
                                delegate: C_CheckBox {
                                    objectName: "pageCheck_" + modelData.flag
                                    text: modelData.text
                                    checked: body.report[modelData.flag]
                                    onClicked: body.report[modelData.flag] = checked
                                }
                            }
                        }
                    }

                    // Right: travel and template.
                    Column {
                        width: (topRow.width - topRow.spacing) / 2
                        spacing: UiSettings.spacing

                        TitledPanel {
                            title: qsTr("Suspension travel type")
                            contentItem: Column {
                                width: parent ? parent.width : 0
                                padding: UiSettings.spacing
                                C_RadioButton {
                                    objectName: "travelTypeSuspension"
                                    width: parent.width - 2 * UiSettings.spacing
                                    text: qsTr("Suspension")
                                    checked: body.report.suspTravelType === 1
                                    onClicked: body.report.suspTravelType = 1
                                }
                                C_RadioButton {
                                    objectName: "travelTypeWheel"
                                    width: parent.width - 2 * UiSettings.spacing
                                    text: qsTr("Wheel")
                                    checked: body.report.suspTravelType === 2
                                    onClicked: body.report.suspTravelType = 2
                                }
                            }
                        }

                        TitledPanel {
                            title: qsTr("Suspension travel unit")
                            contentItem: Column {
                                width: parent ? parent.width : 0
                                padding: UiSettings.spacing
                                C_RadioButton {
                                    objectName: "travelUnitPercent"
                                    width: parent.width - 2 * UiSettings.spacing
                                    text: qsTr("Percentage") + " (%)"
                                    checked: body.report.suspTravelUnit === 0
                                    onClicked: body.report.suspTravelUnit = 0
                                }
                                C_RadioButton {
                                    objectName: "travelUnitMillimeter"
                                    width: parent.width - 2 * UiSettings.spacing
                                    text: qsTr("Millimeter") + " (mm)"
                                    checked: body.report.suspTravelUnit === 1
                                    onClicked: body.report.suspTravelUnit = 1
                                }
                            }
                        }

                        TitledPanel {
                            title: qsTr("Report template")
                            contentItem: Column {
                                padding: UiSettings.spacing
                                spacing: UiSettings.spacing
                                width: parent ? parent.width : 0

                                Row {
                                    width: parent.width - 2 * UiSettings.spacing
                                    height: body.rowHeight
                                    spacing: UiSettings.spacing

                                    C_Text {
                                        id: templateLabel
                                        height: parent.height
                                        verticalAlignment: Text.AlignVCenter
                                        font.bold: true
                                        text: qsTr("Current template")
                                    }

                                    Item {
                                        width: parent.width - templateLabel.width - parent.spacing
                                        height: parent.height

                                        C_ComboBox {
                                            id: templateBox
                                            objectName: "templateBox"
                                            anchors.fill: parent
                                            visible: !reportPopup.renameMode
                                            model: body.report.templatesList
                                            currentIndex: body.report.currentTempIdx
                                            onActivated: body.report.currentTemplate = textAt(index)
                                            onActiveFocusChanged: {
                                                if (activeFocus)
                                                    body.report.updateTemplatesList()
                                            }
                                        }

                                        C_TextField {
                                            id: renameField
                                            objectName: "renameField"
                                            anchors.fill: parent
                                            visible: reportPopup.renameMode
                                            onVisibleChanged: {
                                                if (visible) {
                                                    text = body.report.currentTemplate
                                                    // Once shown: a field that is still hidden takes no focus.
                                                    Qt.callLater(function () {
                                                        renameField.forceActiveFocus()
                                                        renameField.selectAll()
                                                    })
                                                }
                                            }
                                            onAccepted: applyRename.clicked()
                                        }
                                    }
                                }

                                Row {
                                    height: body.rowHeight
                                    spacing: UiSettings.spacing

                                    Row {
                                        id: templateTools
                                        height: parent.height

                                        IconToolButton {
                                            id: applyRename
                                            objectName: "applyRenameButton"
                                            visible: reportPopup.renameMode
                                            btnIcon: "check"
                                            tooltipText: qsTr("Apply renaming template")
                                            onClicked: {
                                                body.report.renameCurrentTemplate(renameField.text)
                                                reportPopup.renameMode = false
                                            }
                                        }
                                        IconToolButton {
                                            objectName: "cancelRenameButton"
                                            visible: reportPopup.renameMode
                                            btnIcon: "close"
                                            tooltipText: qsTr("Cancel renaming")
                                            onClicked: reportPopup.renameMode = false
                                        }
                                        IconToolButton {
                                            objectName: "exportTemplateButton"
                                            visible: !reportPopup.renameMode
                                            btnIcon: "download"
                                            tooltipText: qsTr("Export the current template")
                                            onClicked: body.report.exportCurrentTemplate()
                                        }
                                        IconToolButton {
                                            objectName: "importTemplateButton"
                                            visible: !reportPopup.renameMode
                                            btnIcon: "snippet_folder"
                                            tooltipText: qsTr("Import a new template")
                                            onClicked: body.report.importNewTemplate()
                                        }
                                        IconToolButton {
                                            objectName: "duplicateTemplateButton"
                                            visible: !reportPopup.renameMode
                                            btnIcon: "copy_to_clipboard"
                                            tooltipText: qsTr("Duplicate the current template")
                                            onClicked: {
                                                if (body.report.duplicateCurrentTemplate())
                                                    reportPopup.renameMode = true
                                            }
                                        }
                                        IconToolButton {
                                            objectName: "renameTemplateButton"
                                            visible: !reportPopup.renameMode
                                            enabled: body.report.currentTemplate !== "Default"
                                            btnIcon: "notes"
                                            tooltipText: qsTr("Rename the current template")
                                            onClicked: reportPopup.renameMode = true
                                        }
                                        IconToolButton {
                                            objectName: "deleteTemplateButton"
                                            visible: !reportPopup.renameMode
                                            enabled: body.report.currentTemplate !== "Default"
                                            btnIcon: "minus"
                                            hoverColor: Palette.warning
                                            tooltipText: qsTr("Delete the current template")
                                            onClicked: body.report.deleteCurrentTemplate()
                                        }
                                    }

                                    C_Button {
                                        objectName: "editTemplateButton"
                                        height: parent.height
                                        text: qsTr("Edit template using designer")
                                        onClicked: body.report.editCurrentTemplate()
                                    }
                                }
                            }
                        }
                    }
                }

                // Output name and folder.
                TitledPanel {
                    title: qsTr("Report file")
                    contentItem: Column {
                        padding: UiSettings.spacing
                        spacing: UiSettings.spacing

                        Row {
                            width: body.width - 2 * UiSettings.spacing
                            height: body.rowHeight
                            spacing: UiSettings.spacing

                            C_Text {
                                id: nameLabel
                                width: Math.max(implicitWidth, folderLabel.implicitWidth)
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                font.bold: true
                                text: qsTr("Default report file name")
                            }
                            C_TextField {
                                id: nameField
                                objectName: "fileNameField"
                                width: parent.width - nameLabel.width - pdfLabel.width - resetName.width
                                       - 3 * parent.spacing
                                height: parent.height
                                // The pattern while editing, the name it makes otherwise.
                                function refresh() {
                                    text = activeFocus ? body.report.defaultExportFName
                                                       : "JOL-Report_" + body.report.defaultExportFName
                                }
                                Component.onCompleted: refresh()
                                onActiveFocusChanged: refresh()
                                Connections {
                                    target: body.report
                                    function onDefaultExportFNameChanged() {
                                        if (!nameField.activeFocus
                                                || nameField.text !== body.report.defaultExportFName)
                                            nameField.refresh()
                                    }
                                }
                                validator: RegularExpressionValidator {
                                    regularExpression: /[\w\d\s()]*[^\\/*?"<>|]?/
                                }
                                tooltipTxt: "(RunName) : " + qsTr("Integrate the run name in the report name.")
                                            + "\n(Timestamp) : "
                                            + qsTr("Integrate the current time, to avoid duplicate names.")
                                onTextEdited: {
                                    if (activeFocus)
                                        body.report.defaultExportFName = text
                                }
                            }
                            C_Text {
                                id: pdfLabel
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                text: ".PDF"
                            }
                            IconToolButton {
                                id: resetName
                                objectName: "resetNameButton"
                                btnIcon: "reset"
                                tooltipText: qsTr("Reset name to default")
                                enabled: body.report.defaultExportFName !== reportPopup.defaultPattern
                                onClicked: body.report.defaultExportFName = reportPopup.defaultPattern
                            }
                        }

                        Row {
                            width: body.width - 2 * UiSettings.spacing
                            height: body.rowHeight
                            spacing: UiSettings.spacing

                            C_Text {
                                id: folderLabel
                                width: nameLabel.width
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                font.bold: true
                                text: qsTr("Default export folder")
                            }
                            C_TextField {
                                objectName: "folderField"
                                width: parent.width - folderLabel.width - folderButton.width - 2 * parent.spacing
                                height: parent.height
                                readOnly: true
                                text: body.report.defaultExportDir
                            }
                            C_Button {
                                id: folderButton
                                objectName: "selectFolderButton"
                                height: parent.height
                                text: qsTr("Select folder")
                                onClicked: folderDialog.open()
                            }
                        }
                    }
                }

                // Commands.
                Row {
                    x: parent.width - width
                    spacing: UiSettings.spacing

                    C_Button {
                        objectName: "applyExportButton"
                        text: qsTr("Apply & export")
                        enabled: reportPopup.exportAllowed
                        onClicked: reportPopup.applyAndExport()
                    }
                    C_Button {
                        objectName: "applyCloseButton"
                        text: qsTr("Apply & close")
                        onClicked: reportPopup.applyAndClose()
                    }
                    C_Button {
                        objectName: "closeButton"
                        text: qsTr("Close")
                        onClicked: reportPopup.close()
                    }
                }
            }

            FileDialog {
                id: folderDialog
                title: qsTr("Select folder")
                selectFolder: true
                folder: JolSettings.localPathToUrl(body.report.defaultExportDir)
                onAccepted: body.report.defaultExportDir = JolSettings.parseLocalPath(folderDialog.fileUrl.toString())
            }
        }
    }
}
