import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// The laps and splits of the lap finder as coloured blocks over the shown window, above the
// charts. A click on a block makes that lap or split the window of every view. The blocks
// are rebuilt for the new window after every selection.
Item {
    id: lapBar
    objectName: "lapStrip"

    readonly property var laps: jolLapFinder.lapsModel || []
    readonly property var splits: jolLapFinder.splitsModel || []
    readonly property bool isOpenLap: jolLapFinder.isOpenLap === true
    // Closed laps without split lines have split bands that are the laps themselves, timed
    // from the first crossing: the laps row alone says it, each lap with its own time.
    readonly property bool lapsOnly: !isOpenLap && laps.length > 0 && (jolLapFinder.splitsAccumulated || []).length === 0
    readonly property bool twoRows: !isOpenLap && !lapsOnly
    // Width and placement are the user's: the area lies over the charts' plot areas.
    property alias indicatorArea: area

    function showRange(entry) {
        SelecMgr.setWindow(0, 1)
        SelecMgr.selectionFrom = entry.rangeStart
        SelecMgr.selectionTo = entry.rangeEnd
        SelecMgr.updateModelsRanges()
    }

    // The lap's own time, as the lap table shows it.
    function lapText(entry) {
        return qsTr("Lap") + " " + entry.lapNumber + ": " + CppUiLogic.formattedTimeFromSecs(entry.lapTime)
    }

    // In the lap table's format.
    function splitText(entry) {
        return CppUiLogic.formattedTimeFromSecs(entry.splitTime)
    }

    visible: jolLapFinder.active === true && (laps.length > 0 || splits.length > 0)
    implicitWidth: area.width
    implicitHeight: area.height

    // Whether the view holding the bar is on screen; the bar itself hides while it has no
    // blocks, so its own visibility cannot say. Views off screen leave the blocks alone and
    // build them for the window of the moment as they are shown.
    readonly property bool viewShown: parent !== null && parent.visible

    function rebuildBlocks() {
        jolLapFinder.calculateLaps()
        jolLapFinder.calculateSplits()
    }

    onViewShownChanged: if (viewShown) rebuildBlocks()

    Connections {
        target: JolSM
        enabled: lapBar.viewShown
        function onApplySelection(name) { lapBar.rebuildBlocks() }
    }

    Rectangle {
        id: area
        objectName: "lapIndicatorArea"
        width: lapBar.width
        height: lapBar.twoRows ? 1.5 * UiSettings.unitHeight : UiSettings.unitHeight
        color: Palette.background
        clip: true

        Column {
            anchors.fill: parent
            spacing: 1

            Item {
                id: lapsRow
                objectName: "lapsRow"
                visible: !lapBar.isOpenLap
                width: parent.width
                height: lapBar.lapsOnly ? parent.height : (parent.height - parent.spacing) / 2

                Repeater {
                    model: lapBar.isOpenLap ? [] : lapBar.laps
                    LapBlock {
                        objectName: "lapBlock"
                        entry: modelData
                        areaWidth: area.width
                        height: lapsRow.height
                        text: lapBar.lapText(modelData)
                        fontSize: lapBar.lapsOnly ? 14 : 11
                        onClicked: lapBar.showRange(modelData)
                    }
                }
            }

            Item {
                id: splitsRow
                objectName: "splitsRow"
                visible: !lapBar.lapsOnly
                width: parent.width
                height: lapBar.isOpenLap ? parent.height : (parent.height - parent.spacing) / 2

                Repeater {
                    model: lapBar.lapsOnly ? [] : lapBar.splits
                    LapBlock {
                        objectName: "splitBlock"
                        entry: modelData
                        areaWidth: area.width
                        height: splitsRow.height
                        text: lapBar.splitText(modelData)
                        fontSize: lapBar.isOpenLap ? 14 : 11
                        onClicked: lapBar.showRange(modelData)
                    }
                }
            }
        }
    }
}
