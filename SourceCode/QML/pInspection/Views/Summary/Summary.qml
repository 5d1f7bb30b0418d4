import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../../../CustomControls/DialogCharts"

// The run summary as panels of labelled figures: run information, internal IMU, brakes and
// the run file's header on the left and at the top, the suspensions below. Embedded in the
// comparison view (isCompView) every row carries a second column for the comparison run.
ViewContainer {
    id: summaryView

    property bool isCompView: false

    objectName: isCompView ? "compSummaryView" : "summaryView"

    // The page is the size of the view; the panels scroll on their own.
    flickable.contentWidth: summaryView.width
    flickable.contentHeight: summaryView.height
    flickable.interactive: false

    // The comparison summary copies the main summary's sync state and follows the same
    // selection.
    function followSelection() {
        jolSummary.updateCalcs()
        if (jolComparRun.isOpen) {
            jolSummary2.syncSelec = jolSummary.syncSelec
            jolSummary2.updateCalcs()
        }
    }

    function toggleSync() {
        jolSummary.toggleSyncSelection()
        if (jolComparRun.isOpen)
            jolSummary2.toggleSyncSelection()
        if (jolSummary.syncSelec)
            UiLogic.mapAltPanelVisible = true
    }

    Connections {
        target: summaryView.isCompView ? JolSM.compView : JolSM.summaryView
        function onUpdateCharts(name) { summaryView.followSelection() }
    }

    contentItem: Item {
        Flickable {
            id: scroll
            objectName: "summaryScroll"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: frame.height

            ScrollBar.vertical: ScrollBar {
                id: scrollBar
            }

            // At least the view's height; taller when the panels need it. Positioners, not
            // layouts: a layout's implicit height can change while it is read (its panels
            // re-measure as the comparison column comes and goes), which a binding on it
            // reports as a loop; positioners settle their size once per frame.
            Item {
                id: frame
                // The bar's room is kept whether it shows or not: a width that follows the bar
                // would follow the height it decides on.
                width: scroll.width - scrollBar.width
                height: Math.max(scroll.height, panels.height)

                Row {
                    id: panels
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: UiSettings.spacing

                    Column {
                        width: panels.width - panels.spacing - rightColumn.width
                        spacing: UiSettings.spacing

                        RunInfo_Summary {}
                        ImuPanel_Summary {}
                        BrakesPanel_Summary {}
                    }

                    Column {
                        id: rightColumn
                        width: 2 * panels.width / 3
                        spacing: UiSettings.spacing

                        RunDataPanel_Summary {}
                        // As tall as its panels: a section stretched to the page would feed the
                        // page's height back into its own.
                        SuspensionsSection_Summary {
                            width: parent.width
                        }
                    }
                }
            }
        }

        ChartToolsContainer {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: UiSettings.spacing

            ChartToolButton {
                objectName: "summarySyncButton"
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                checked: jolSummary.syncSelec
                enabled: CppUiLogic.selectionFrom > 0 || CppUiLogic.selectionTo < 1 || jolSummary.syncSelec
                onClicked: summaryView.toggleSync()
            }
        }
    }
}
