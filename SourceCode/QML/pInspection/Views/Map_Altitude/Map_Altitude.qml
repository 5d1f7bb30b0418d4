import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Basics"

// The panel above the views: the map of the run's track beside its altitude chart, or, while
// collapsed, only its title.
Item {
    id: panel

    readonly property bool expanded: UiLogic.mapAltPanelVisible
    readonly property alias gpsView: gpsView
    readonly property alias altitudeChart: altitudeChart
    readonly property alias legend: legend
    readonly property alias selector: selector
    readonly property bool useMapService: gpsView.useService

    readonly property var suspensionItems: ["Fork compression", "Fork rebound", "Shock compression", "Shock rebound"]
    readonly property var wheelItems: ["Front wheel compression", "Front wheel rebound", "Rear wheel compression",
        "Rear wheel rebound"]

    objectName: "mapAltitudePanel"
    clip: true

    // Every applied selection recolours the track (both tracks in the comparison view).
    Connections {
        target: JolSM
        function onApplySelection() {
            if (UiLogic.isComparison && jolComparRun.isOpen)
                jolMapChars.updateDataForCompView()
            else
                jolMapChars.updateData()
        }
    }

    // The runs browser resets the characteristic for a new run; the selector follows.
    Connections {
        target: jolMapChars
        function onCharacteristicChanged() {
            var value = jolMapChars.characteristic
            if (value >= 0 && value < selector.count && value !== selector.currentIndex)
                selector.currentIndex = value
        }
        // The map's zoom changed how finely the comparison tracks are drawn.
        function onTrackToleranceChanged() {
            if (UiLogic.isComparison && jolComparRun.isOpen)
                jolMapChars.updateDataForCompView()
        }
    }

    Row {
        id: collapsedTitle
        objectName: "mapAltitudeTitle"
        visible: !panel.expanded
        anchors.centerIn: parent
        spacing: UiSettings.spacing

        ColouredImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 0.6 * UiSettings.unitHeight
            height: width
            source: toSvg("location")
        }
        C_Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Map & Altitude"
            fontSize: 16
        }
    }

    Row {
        anchors.fill: parent
        visible: panel.expanded
        spacing: UiSettings.spacing

        Item {
            id: mapContainer
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            clip: true

            GpsView {
                id: gpsView
                objectName: "gpsView"
                anchors.fill: parent
                setsTrackTolerance: true
                // The track stays below the characteristic selector.
                fitMargin: mapControls.y + mapControls.height + 5
            }

            Row {
                id: mapControls
                objectName: "mapControls"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 5
                height: 30
                spacing: 5
                layoutDirection: Qt.RightToLeft

                C_ComboBox {
                    id: selector
                    objectName: "characteristicSelector"
                    visible: !UiLogic.isComparison
                    width: 0.15 * UiSettings.screenWidth
                    height: parent.height
                    fontSize: 12
                    bgColor: Palette.secondBackground
                    bgOpacity: 0.75
                    model: ["None", "GPS speed", "Sensor speed", "IMU", "Brakes", "Bottom-out"].concat(
                               CppUiLogic.suspTravelType === SuspTravelType.Suspension ? panel.suspensionItems
                                                                                       : panel.wheelItems)
                    currentIndex: 0
                    displayText: currentIndex === 0 ? "Select a characteristic" : currentText
                    onCurrentTextChanged: {
                        if (currentIndex < 0)
                            return
                        jolMapChars.characteristic = currentIndex
                        jolMapChars.updateData()
                    }
                }

                CharacteristicsLegend {
                    id: legend
                    objectName: "characteristicsLegend"
                    height: parent.height
                    characteristicIndex: selector.currentIndex
                    bgOpacity: selector.bgOpacity
                }
            }
        }

        Chart_Altitude {
            id: altitudeChart
            objectName: "altitudeChartPanel"
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            enabled: panel.expanded
        }
    }
}
