import QtQuick 2.15
import JolTypes 1.0
import "Controls"

// The "Runs" entry of the side bar with its runs browser below it. With the bar collapsed a
// click opens the browser in the page's pop-up instead.
Column {
    id: item

    property bool runsBrowserCollapsed: false
    // In a low window the list gives way, so that view buttons stay in sight below it.
    property real maxBrowserHeight: Number.POSITIVE_INFINITY
    readonly property bool browserShown: !runsBrowserCollapsed && !UiSettings.leftBarCollapsed
    property alias button: button
    property alias browser: browser

    width: parent ? parent.width : 0
    spacing: 5

    // The menu's open-run command opens this browser's file dialog.
    Connections {
        target: topMenuBarSignals
        function onOpenRun() { browser.openFileDialog() }
    }

    SideBarItem {
        id: button
        width: item.width
        text: qsTr("Runs")
        btnIcon: "snippet_folder"
        checkable: false
        checked: item.browserShown || runsFileBrowserPopup.visible
        onClicked: {
            if (UiSettings.leftBarCollapsed)
                runsFileBrowserPopup.open()
            else
                item.runsBrowserCollapsed = !item.runsBrowserCollapsed
        }

        Row {
            visible: !UiSettings.leftBarCollapsed
            anchors.right: parent.right
            anchors.rightMargin: UiSettings.spacing
            height: 0.7 * parent.height
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            SideBarToolButton {
                visible: !item.runsBrowserCollapsed
                btnIcon: "arrow_back_parent"
                tooltipText: qsTr("Parent folder")
                inverted: true
                onClicked: browser.toParentFolder()
            }
            SideBarToolButton {
                btnIcon: "open_file"
                tooltipText: qsTr("Open run")
                inverted: button.pressed || button.checked
                onClicked: browser.openFileDialog()
            }
            SideBarToolButton {
                visible: item.runsBrowserCollapsed
                enabled: false
                btnIcon: "expand_more"
                inverted: button.pressed
            }
        }
    }

    RunsFileBrowser {
        id: browser
        width: item.width
        height: item.browserShown ? Math.min(UiSettings.screenHeight / 4, item.maxBrowserHeight) : 0
        enabled: item.browserShown
        visible: height > 0

        Behavior on height {
            NumberAnimation { duration: 500; easing.type: Easing.OutQuint }
        }
    }
}
