import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../../CustomControls"
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Basics"

// The lap or split table of the lap manager; in closed-lap mode a lap's row opens its splits.
Rectangle {
    id: table

    // The pop-up that holds the table's state.
    property var manager: null
    readonly property bool splitsShown: manager.openLap || manager.isSplitsOfLapMode
    readonly property real sideColumn: 0.27 * width
    readonly property alias listView: list

    color: Palette.background
    radius: UiSettings.radiusH
    clip: true

    Column {
        id: header
        width: parent.width

        Rectangle {
            objectName: "lapBackBar"
            visible: table.manager.isSplitsOfLapMode
            width: parent.width
            height: visible ? lapTitle.height + UiSettings.spacing : 0
            color: Palette.secondBackground

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: UiSettings.spacing
                spacing: UiSettings.spacing

                ColouredImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: lapTitle.height
                    height: width
                    source: toSvg("arrow_back_parent")
                }
                C_Text {
                    id: lapTitle
                    objectName: "lapBackText"
                    text: "Lap" + " : " + table.manager.lapNbr
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: table.manager.isSplitsOfLapMode = false
            }
        }

        Row {
            width: parent.width
            height: Math.max(timeTitle.height, deltaToggle.height)

            C_Text {
                objectName: "lapColumnTitle"
                width: table.sideColumn
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: table.splitsShown ? "Splits" : "Laps"
            }
            Row {
                width: table.width - 2 * table.sideColumn
                anchors.verticalCenter: parent.verticalCenter
                C_Text {
                    id: timeTitle
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Time"
                }
                ToggleOnly {
                    id: deltaToggle
                    objectName: "deltaTimeToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: table.manager.useDeltaTime
                    onClicked: table.manager.useDeltaTime = checked
                    C_ToolTip {
                        text: "[ON] : Show delta time between each split." + "\n" + "[OFF] : Show cumulative split times."
                        visible: deltaToggle.hovered
                    }
                }
            }
            C_Text {
                width: table.sideColumn
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: "Distance"
            }
        }
    }

    ListView {
        id: list
        objectName: "lapTableList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: table.manager.tableRows
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: rowItem
            objectName: "lapRow"
            readonly property var row: modelData
            readonly property bool collapsed: index === 0 && (row["LAP"] === 0 || row["LAP"] === "" || row["LAP"] === undefined)
            readonly property string lapText: table.manager.cellText(row, "LAP")
            readonly property string timeText: table.manager.cellText(row, "TIME")
            readonly property string distanceText: table.manager.cellText(row, "DISTANCE")
            width: list.width
            height: collapsed ? 0 : cells.height
            visible: !collapsed

            Row {
                id: cells
                width: parent.width
                height: 1.6 * lapCell.implicitHeight

                C_Text {
                    id: lapCell
                    width: table.sideColumn
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: rowItem.lapText
                }
                C_Text {
                    width: table.width - 2 * table.sideColumn
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: rowItem.timeText
                }
                C_Text {
                    width: table.sideColumn
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: rowItem.distanceText
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: !table.manager.openLap && !table.manager.isSplitsOfLapMode && rowItem.lapText !== ""
                onClicked: table.manager.showSplitsOfLap(rowItem.row, index)
            }
        }
    }
}
