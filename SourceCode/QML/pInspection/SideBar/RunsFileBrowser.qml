import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import JolTypes 1.0
import JolEnums 1.0
import "../../CustomControls"
import "../../CustomControls/Advanced"
import "../../CustomControls/Animations"
import "../../CustomControls/Basics"
import "../../CustomControls/Custom"
import "Controls"

// The run files of one folder: folders first, then runs. A click walks into a folder or opens
// the run as the main run; when that run has gone through the whole pipeline, the browser that
// asked for it resets the selection and renders the charts.
Rectangle {
    id: browser

    property bool headerNeeded: false
    property bool triggeredOpenRun: false
    property alias folderListModel: folderModel
    property alias fileDialog: fileDialog
    property alias listView: list
    // Rows are as high as the header row: one and a half title lines.
    readonly property real rowHeight: 1.5 * title.implicitHeight

    // Local path of a folder address, without a trailing separator, for comparisons.
    function localFolder(url) {
        var path = JolSettings.parseLocalPath(url.toString())
        while (path.length > 1 && path.charAt(path.length - 1) === "/")
            path = path.substring(0, path.length - 1)
        return path
    }

    function toParentFolder() {
        var parent = folderModel.parentFolder.toString()
        if (parent === "")
            return
        if (localFolder(folderModel.folder) === localFolder(JolSettings.localPathToUrl(JolSettings.defaultRunsRootPath)))
            return
        UiSettings.runsBrowserPath = parent
    }

    // The dialog starts in the browser's folder each time, wherever it was left before. The
    // folder is set once the dialog is open: a folder set before is not taken by the dialog.
    function openFileDialog() {
        fileDialog.open()
        fileDialog.folder = UiSettings.runsBrowserPath
    }

    function openJolRun(fileUrl) {
        var before = triggeredOpenRun
        triggeredOpenRun = true
        // The user kept the open run (its notes edits not saved): nothing is read.
        if (!Jol.openRun(fileUrl))
            triggeredOpenRun = before
    }

    color: Palette.secondBackground
    radius: UiSettings.radiusH
    border.width: headerNeeded ? 2 : 0
    border.color: Palette.accent
    clip: true

    RunsFolderModel {
        id: folderModel
        showDirsFirst: true
        nameFilters: runFileFilters
        folder: UiSettings.runsBrowserPath
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Open run")
        folder: UiSettings.runsBrowserPath
        selectFolder: false
        selectMultiple: false
        nameFilters: [qsTr("JOL Runs") + " (" + folderModel.runFileFilters.join(" ") + ")", qsTr("All files") + " (*)"]
        onAccepted: browser.openJolRun(fileDialog.fileUrl)
    }

    Connections {
        target: jolMainRun.controller
        function onAllCalculationsFinished() {
            if (!browser.triggeredOpenRun)
                return
            browser.triggeredOpenRun = false
            SelecMgr.resetData()
            jolMapChars.characteristic = MapChars.None
            globalUpdateCharts("suspension")
            globalUpdateCharts("travel")
            jolLeverage.currentModel.loadDataIfFound()
            loadingPanel.hide()
        }
    }

    Item {
        id: header
        visible: browser.headerNeeded
        x: browser.border.width
        y: browser.border.width
        width: browser.width - 2 * browser.border.width
        height: browser.headerNeeded ? browser.rowHeight : 0

        SideBarToolButton {
            id: backButton
            anchors.left: parent.left
            height: parent.height
            btnIcon: "arrow_back_parent"
            tooltipText: qsTr("Parent folder")
            onPressed: browser.toParentFolder()
        }

        C_Text {
            id: title
            anchors.left: backButton.right
            anchors.right: openButton.left
            height: parent.height
            text: qsTr("Runs browser")
            fontSize: 17
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            clip: true

            MouseArea {
                id: titleArea
                anchors.fill: parent
                hoverEnabled: true
            }
            C_ToolTip {
                text: JolSettings.parseLocalPath(folderModel.folder.toString())
                visible: titleArea.containsMouse
                delay: 100
            }
        }

        SideBarToolButton {
            id: openButton
            anchors.right: parent.right
            height: parent.height
            btnIcon: "open_file"
            tooltipText: qsTr("Open run")
            onClicked: browser.openFileDialog()
        }

        Rectangle {
            anchors.top: parent.bottom
            width: parent.width
            height: 3
            color: Palette.background
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.topMargin: browser.headerNeeded ? header.y + header.height + 3 : 0
        anchors.margins: browser.border.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: folderModel
        ScrollBar.vertical: ScrollBar {}

        delegate: ToolButton {
            id: row

            // Delegates of a folder being replaced may see their roles go before they do.
            readonly property bool isOpenRun: jolMainRun.isOpen && fileIsDir === false
                && String(jolMainRun.runPath).toLowerCase() === String(fileUrl).toLowerCase()
            readonly property color contentColor: checked ? Palette.background : Palette.foreground

            width: list.width
            height: browser.rowHeight
            hoverEnabled: true
            checkable: false
            // The highlight is the open run's, never the click's: a button once checked turns
            // checkable and a click would check it (and, in an exclusive group, uncheck the
            // open run's row) while the run asked for is kept out by a cancel or a refused read.
            checked: isOpenRun
            padding: 0

            onToggled: checked = Qt.binding(function () { return row.isOpenRun })
            onClicked: {
                if (fileIsDir)
                    UiSettings.runsBrowserPath = JolSettings.localPathToUrl(filePath).toString()
                else
                    browser.openJolRun(fileUrl)
            }

            background: Rectangle {
                color: row.checked ? Palette.accent : row.hovered ? Palette.grey : Palette.secondBackground
                HoverColorAnimationBehavior on color {}

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Palette.background
                }
            }

            contentItem: Item {
                ColouredImage {
                    id: rowIcon
                    width: row.height
                    height: row.height
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 0.15 * row.height
                    source: toSvg(fileIsDir ? "folder" : "rider_helmet")
                    color: row.contentColor
                }
                Text {
                    id: rowName
                    anchors.left: rowIcon.right
                    anchors.right: parent.right
                    anchors.rightMargin: UiSettings.spacing
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.contentColor
                    font.pixelSize: 16 * UiSettings.fontSizeRatio
                    font.family: UiSettings.fontFamily
                }
                C_ToolTip {
                    text: fileName
                    visible: row.hovered && rowName.truncated
                    delay: 0
                }
            }
        }

        EmptyFolderIcon {
            visible: list.count === 0 && folderModel.folderState === RunsFolderModel.Present
            width: 0.4 * list.width
        }

        // A folder that is not there (never made, renamed, deleted, a drive not mounted) or a
        // file where the folder should be is said so, not shown as an empty folder.
        C_Text {
            id: folderProblem
            objectName: "runsFolderProblem"
            readonly property string folderName: {
                var path = browser.localFolder(folderModel.folder)
                return path.substring(path.lastIndexOf("/") + 1)
            }
            visible: list.count === 0 && (folderModel.folderState === RunsFolderModel.Missing
                                          || folderModel.folderState === RunsFolderModel.NotAFolder)
            anchors.centerIn: parent
            width: list.width - 2 * UiSettings.spacing
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: folderModel.folderState === RunsFolderModel.NotAFolder
                  ? qsTr("\"%1\" is a file, not a folder.").arg(folderName)
                  : qsTr("The folder \"%1\" does not exist.").arg(folderName)
        }
    }
}
