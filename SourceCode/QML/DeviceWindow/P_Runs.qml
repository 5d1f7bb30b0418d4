import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls/Advanced"
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/Custom"
import "ControlComponents"

// The runs stored on the unit: tick them, download or delete them, one by one or together,
// into the download folder chosen at the bottom.
Item {
    id: page

    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: jolDevice.connMgr
    readonly property QtObject runsList: jolDevice.runsListData
    readonly property bool isDownloading: connMgr.isDownloading
    readonly property int selectedRole: 0

    // Rows of the list, and how many of them are ticked.
    property int runCount: 0
    property int selectedCount: 0
    property bool bulkUpdate: false

    // Both ends of a row have the width of the header's buttons.
    readonly property real downloadButtonWidth: downloadSelectedMetrics.advanceWidth + 4 * UiSettings.spacing
    readonly property real deleteButtonWidth: Math.max(deleteMetrics.advanceWidth, abortMetrics.advanceWidth)
                                              + 4 * UiSettings.spacing
    readonly property real checkBoxWidth: 30

    property alias selectAllBox: selectAllBox
    property alias downloadSelectedButton: downloadSelectedButton
    property alias headerWarningButton: headerWarningButton
    property alias runsView: runsView
    property alias emptyFolderIcon: emptyFolderIcon
    property alias folderDialog: folderDialog

    // In a narrow window the buttons give way before the names do (an item only shrinks below
    // its preferred width when it fills).
    function nameMinimumWidth(rowWidth) {
        return 0.2 * rowWidth
    }

    function updateDownloadPath() {
        connMgr.downloadPath = JolSettings.parseLocalPath(UiSettings.downloadedRunsPath)
    }

    function countSelection() {
        if (bulkUpdate)
            return
        var rows = runsList.rowCount()
        var ticked = 0
        for (var i = 0; i < rows; ++i) {
            if (runsList.data(runsList.index(i, 0), selectedRole) === true)
                ++ticked
        }
        runCount = rows
        selectedCount = ticked
    }

    function selectAll(select) {
        bulkUpdate = true
        for (var i = 0; i < runsList.rowCount(); ++i)
            runsList.setData(runsList.index(i, 0), select, selectedRole)
        bulkUpdate = false
        countSelection()
    }

    Component.onCompleted: {
        updateDownloadPath()
        countSelection()
    }

    Connections {
        target: UiSettings
        function onDownloadedRunsPathChanged() { page.updateDownloadPath() }
    }

    Connections {
        target: page.runsList
        function onDataChanged() { page.countSelection() }
        function onModelReset() { page.countSelection() }
        function onRowsInserted() { page.countSelection() }
        function onRowsRemoved() { page.countSelection() }
        function onLayoutChanged() { page.countSelection() }
    }

    TextMetrics {
        id: downloadSelectedMetrics
        font: captionText.font
        text: downloadSelectedButton.text
    }
    TextMetrics {
        id: deleteMetrics
        font: captionText.font
        text: qsTr("Delete")
    }
    TextMetrics {
        id: abortMetrics
        font: captionText.font
        text: qsTr("Abort")
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        // Header.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 2.5 * captionText.implicitHeight
            color: Palette.background
            radius: UiSettings.radiusH

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: UiSettings.spacing
                anchors.rightMargin: UiSettings.spacing
                spacing: UiSettings.spacing

                C_CheckBoxOnly {
                    id: selectAllBox
                    objectName: "selectAllBox"
                    Layout.preferredWidth: page.checkBoxWidth
                    tristate: true
                    enabled: !page.isDownloading && page.runCount > 0
                    checkState: page.selectedCount === 0 ? Qt.Unchecked
                              : page.selectedCount === page.runCount ? Qt.Checked : Qt.PartiallyChecked
                    nextCheckState: function () {
                        return page.runCount > 0 && page.selectedCount === page.runCount ? Qt.Unchecked : Qt.Checked
                    }
                    // A tri-state box with its own next state announces the click only.
                    onClicked: {
                        page.selectAll(checkState === Qt.Checked)
                        // The click replaced the binding; the rows' state is what it shows.
                        checkState = Qt.binding(function () {
                            return page.selectedCount === 0 ? Qt.Unchecked
                                 : page.selectedCount === page.runCount ? Qt.Checked : Qt.PartiallyChecked
                        })
                    }
                }
                C_Text {
                    id: captionText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    Layout.minimumWidth: page.nameMinimumWidth(parent.width)
                    text: qsTr("Run name")
                    font.bold: true
                    elide: Text.ElideRight
                }
                C_Text {
                    Layout.preferredWidth: 0.15 * parent.width
                    text: qsTr("Size")
                    font.bold: true
                    elide: Text.ElideRight
                }
                C_Button {
                    id: downloadSelectedButton
                    objectName: "downloadSelectedButton"
                    Layout.preferredWidth: page.downloadButtonWidth
                    Layout.minimumWidth: page.downloadButtonWidth / 2
                    Layout.maximumWidth: page.downloadButtonWidth
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1.6 * captionText.implicitHeight
                    text: qsTr("Download selected")
                    enabled: !page.isDownloading && page.selectedCount > 0
                    onClicked: page.connMgr.invokeDownloadSelectedRuns()
                }
                WarningButton {
                    id: headerWarningButton
                    objectName: "headerWarningButton"
                    Layout.preferredWidth: page.deleteButtonWidth
                    Layout.minimumWidth: page.deleteButtonWidth / 2
                    Layout.maximumWidth: page.deleteButtonWidth
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1.6 * captionText.implicitHeight
                    text: page.isDownloading ? qsTr("Abort") : qsTr("Delete")
                    tooltipText: page.isDownloading ? qsTr("Abort downloads") : qsTr("Delete selected")
                    enabled: page.isDownloading || page.selectedCount > 0
                    onClicked: {
                        if (page.isDownloading)
                            page.connMgr.invokeDownloadCanceled()
                        else
                            page.connMgr.invokeDeleteSelectedRuns()
                    }
                }
                // Where the rows below keep clear of the scroll bar.
                Item {
                    Layout.preferredWidth: UiSettings.spacing
                }
            }
        }

        // Runs.
        ListView {
            id: runsView
            objectName: "runsView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: page.runsList
            spacing: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                policy: runsView.contentHeight > runsView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            EmptyFolderIcon {
                id: emptyFolderIcon
                objectName: "emptyFolderIcon"
                width: runsView.width / 5
                visible: runsView.count === 0
            }

            delegate: Item {
                id: runRow

                width: runsView.width
                height: 2 * nameText.implicitHeight + 1

                RowLayout {
                    x: UiSettings.spacing
                    width: parent.width - 2 * UiSettings.spacing
                    height: parent.height - 1
                    spacing: UiSettings.spacing

                    C_CheckBoxOnly {
                        objectName: "runCheckBox"
                        Layout.preferredWidth: page.checkBoxWidth
                        checked: model.runSelected
                        enabled: !page.isDownloading
                        onToggled: {
                            model.runSelected = checked
                            checked = Qt.binding(function () { return model.runSelected })
                        }
                    }
                    C_Text {
                        id: nameText
                        objectName: "runNameText"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 0
                        Layout.minimumWidth: page.nameMinimumWidth(parent.width)
                        text: model.runName
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    C_Text {
                        objectName: "runSizeText"
                        Layout.preferredWidth: 0.15 * parent.width
                        text: model.runSize
                        elide: Text.ElideRight
                    }
                    C_ProgressButton {
                        objectName: "runDownloadButton"
                        Layout.preferredWidth: page.downloadButtonWidth
                        Layout.minimumWidth: page.downloadButtonWidth / 2
                        Layout.maximumWidth: page.downloadButtonWidth
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1.6 * nameText.implicitHeight
                        progressValue: model.downloadProgress
                        text: model.downloadProgress !== 0 ? Math.round(model.downloadProgress) + " %" : qsTr("Download")
                        enabled: !page.isDownloading
                        onClicked: page.connMgr.downloadRun(model.runName)
                    }
                    WarningButton {
                        objectName: "runDeleteButton"
                        Layout.preferredWidth: page.deleteButtonWidth
                        Layout.minimumWidth: page.deleteButtonWidth / 2
                        Layout.maximumWidth: page.deleteButtonWidth
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1.6 * nameText.implicitHeight
                        text: qsTr("Delete")
                        enabled: !page.isDownloading
                        onClicked: page.connMgr.deleteRun(model.runName)
                    }
                    // Keeps the buttons clear of the scroll bar.
                    Item {
                        Layout.preferredWidth: UiSettings.spacing
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Palette.grey
                }
            }
        }

        // Download folder.
        TitledPanel {
            id: footerPanel
            Layout.fillWidth: true
            // The panel's height follows its title and content, which the layout does not see.
            Layout.preferredHeight: footerPanel.childrenRect.height
            title: qsTr("Download runs path")
            contentItem: Item {
                height: pathRow.height + 2 * UiSettings.spacing

                Row {
                    id: pathRow
                    anchors.centerIn: parent
                    width: parent.width - 2 * UiSettings.spacing
                    height: 1.6 * captionText.implicitHeight
                    spacing: UiSettings.spacing

                    C_TextField {
                        objectName: "downloadPathField"
                        width: parent.width - selectFolderButton.width - parent.spacing
                        height: parent.height
                        readOnly: true
                        text: page.jolDevice.parseHomeLocation(page.connMgr.downloadPath)
                        placeholderText: qsTr("Runs download path") + " ..."
                    }
                    C_Button {
                        id: selectFolderButton
                        objectName: "selectFolderButton"
                        width: 0.2 * parent.width
                        height: parent.height
                        text: qsTr("Select folder")
                        onClicked: folderDialog.open()
                    }
                }
            }
        }
    }

    FileDialog {
        id: folderDialog
        title: qsTr("Download runs path")
        selectFolder: true
        folder: JolSettings.localPathToUrl(page.connMgr.downloadPath)
        onAccepted: UiSettings.downloadedRunsPath = folderDialog.fileUrl.toString()
    }
}
