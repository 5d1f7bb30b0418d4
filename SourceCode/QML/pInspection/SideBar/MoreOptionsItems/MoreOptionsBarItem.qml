import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Advanced"
import "../Controls"

// The "Run data" entry of the side bar and its panel. With the bar collapsed the panel opens
// in the page's pop-up beside the bar instead.
Column {
    id: item

    property bool panelOpened: false
    readonly property bool showsPanel: panelOpened && !UiSettings.leftBarCollapsed
    property alias button: button
    property alias panel: panel

    spacing: 5

    SideBarItem {
        id: button
        width: item.width
        text: qsTr("Run data")
        btnIcon: "more_options"
        enabled: FeatureMgr.controls["MoreOptionsPanel"] === true
        checkable: false
        checked: item.showsPanel || moreOptionsPopup.opened
        onClicked: {
            if (UiSettings.leftBarCollapsed)
                moreOptionsPopup.open()
            else
                item.panelOpened = !item.panelOpened
        }

        ColouredImage {
            visible: !UiSettings.leftBarCollapsed
            anchors.right: parent.right
            anchors.rightMargin: UiSettings.spacing
            anchors.verticalCenter: parent.verticalCenter
            height: 0.5 * parent.height
            width: height
            source: toSvg("expand_more")
            color: button.checked ? Palette.background : Palette.foreground
            rotation: item.showsPanel ? 180 : 0
            Behavior on rotation {
                NumberAnimation { duration: 250 }
            }
        }
    }

    MoreOptionsPanel {
        id: panel
        width: item.width
        opened: item.showsPanel
    }
}
