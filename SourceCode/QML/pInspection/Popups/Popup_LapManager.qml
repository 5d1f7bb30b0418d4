import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../CustomControls/Advanced"
import "../../CustomControls/Basics"
import "../../CustomControls/Containers"
import "LapManager"

// The lap manager: the lap mode, the lines drawn on the map of the main run's track, the lap
// and split tables, and the lap files.
C_Popup {
    id: popup

    property bool useDeltaTime: false
    property bool lapsApplied: false
    property bool isSplitsOfLapMode: false
    property var lapNbr: 0
    readonly property bool runOpen: jolMainRun.isOpen
    readonly property bool openLap: jolLapFinder.isOpenLap
    property LapsMapView lapsMapView: null

    // The table's rows for the current mode.
    readonly property var tableRows: openLap || isSplitsOfLapMode
                                     ? (useDeltaTime ? jolLapFinder.deltaSplits : jolLapFinder.splits)
                                     : jolLapFinder.laps

    function number(value, fallback) {
        return typeof value === "number" && isFinite(value) ? value : fallback
    }
    function clampRatio(value) {
        return Math.min(1, Math.max(0, value))
    }
    function samePoint(a, b) {
        return a.x === b.x && a.y === b.y
    }

    function deleteSplits() {
        jolLapFinder.startDeleteSplits()
        lapsApplied = false
    }

    // Finds the laps of the drawn lines; an open lap becomes the selection. Lines that time no
    // lap (the finder tells the user why) leave nothing applied and the selection as it is.
    function apply() {
        jolLapFinder.updateSplits()
        if (!jolLapFinder.extractLaps()) {
            jolLapFinder.active = false
            lapsApplied = false
            isSplitsOfLapMode = false
            return false
        }
        lapsApplied = true
        jolLapFinder.active = true
        if (jolLapFinder.isOpenLap && !samePoint(jolLapFinder.startP1, jolLapFinder.endP1)) {
            var timeFrom = number(jolModel.timeFrom, 0)
            var range = number(jolModel.timeTo, 0) - timeFrom
            var lap = jolLapFinder.startFinishTime
            // A run without a time span, or a lap without one, has no lap to select.
            if (range > 0 && lap.y > lap.x) {
                SelecMgr.setWindow(clampRatio((lap.x - timeFrom) / range), clampRatio((lap.y - timeFrom) / range))
                SelecMgr.updateModelsRanges(false)
            }
        }
        return true
    }

    function showSplitsOfLap(row, index) {
        jolLapFinder.extractSplitsForLap(index)
        lapNbr = row["LAP"]
        isSplitsOfLapMode = true
    }

    // A time in seconds in the lap format; any other cell (a split not crossed reads "-") as it
    // is.
    function cellText(row, key) {
        if (!row || row[key] === undefined)
            return ""
        if (key === "TIME" && typeof row[key] === "number")
            return CppUiLogic.formattedTimeFromSecs(row[key])
        return String(row[key])
    }

    // The laps belong to the run they were found on: another run starts with none applied.
    Connections {
        target: Jol.run
        function onClosing() {
            popup.lapsApplied = false
            popup.isSplitsOfLapMode = false
            popup.lapNbr = 0
        }
    }

    objectName: "lapManager"
    title: "Lap manager"
    width: Math.max(0.75 * UiSettings.screenWidth, 900)

    content: Row {
        id: layout
        spacing: UiSettings.spacing

        Column {
            id: leftColumn
            width: UiSettings.lowerResolutionScreen ? 250 : 0.22 * layout.width
            height: layout.height
            spacing: UiSettings.spacing

            TitledPanel {
                title: "Lap type"
                contentItem: Column {
                    padding: UiSettings.spacing
                    C_RadioButton {
                        objectName: "openLapButton"
                        width: leftColumn.width - 2 * UiSettings.spacing
                        text: "Open lap"
                        checked: jolLapFinder.isOpenLap
                        onClicked: jolLapFinder.isOpenLap = true
                    }
                    C_RadioButton {
                        objectName: "closeLapButton"
                        width: leftColumn.width - 2 * UiSettings.spacing
                        text: "Close lap"
                        checked: !jolLapFinder.isOpenLap
                        onClicked: jolLapFinder.isOpenLap = false
                    }
                }
            }

            LapTable {
                id: table
                width: leftColumn.width
                height: leftColumn.height - y - (triggerList.visible ? triggerList.height + leftColumn.spacing : 0)
                manager: popup
            }

            TriggerTimeList {
                id: triggerList
                width: leftColumn.width
            }
        }

        Column {
            width: layout.width - leftColumn.width - layout.spacing
            height: layout.height
            spacing: UiSettings.spacing

            LapsMapView {
                id: lapsMap
                objectName: "lapsMapView"
                width: parent.width
                height: parent.height - buttons.height - parent.spacing
                useService: map_altitude.useMapService
                Component.onCompleted: popup.lapsMapView = lapsMap
            }

            Row {
                id: buttons
                readonly property real buttonWidth: parent.width / 5 - spacing
                layoutDirection: Qt.RightToLeft
                width: parent.width
                height: Math.max(0.7 * UiSettings.unitHeight, 30)
                spacing: UiSettings.spacing

                C_Button {
                    objectName: "unsetButton"
                    width: buttons.buttonWidth
                    height: parent.height
                    text: popup.openLap ? "Unset splits" : "Unset laps"
                    enabled: jolLapFinder.active
                    onClicked: jolLapFinder.active = false
                }
                C_CheckableButton {
                    id: applyButton
                    objectName: "applyButton"
                    width: buttons.buttonWidth
                    height: parent.height
                    text: "Apply"
                    enabled: popup.runOpen
                    checked: jolLapFinder.active
                    onClicked: {
                        popup.apply()
                        checked = Qt.binding(function () { return jolLapFinder.active })
                    }
                }
                C_Button {
                    objectName: "loadButton"
                    width: buttons.buttonWidth
                    height: parent.height
                    text: "Load"
                    enabled: popup.runOpen
                    onClicked: jolLapFinder.loadDataValues()
                }
                C_Button {
                    objectName: "saveButton"
                    width: buttons.buttonWidth
                    height: parent.height
                    text: "Save"
                    enabled: popup.runOpen && popup.lapsApplied
                    onClicked: jolLapFinder.saveDataValues()
                }
                C_Button {
                    objectName: "deleteSplitsButton"
                    width: buttons.buttonWidth
                    height: parent.height
                    text: "Delete splits"
                    enabled: popup.runOpen
                    onClicked: popup.deleteSplits()
                }
            }
        }
    }
}
