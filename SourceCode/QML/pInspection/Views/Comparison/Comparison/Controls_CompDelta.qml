import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Advanced"
import "../../../../CustomControls/Containers"
import "../Controls"

// Beside the delta chart: the distance source of the comparison and, at the index bar, the
// main run's time and the comparison run's delta time.
Flickable_ChartsLegend {
    id: legend

    // The delta chart whose series the delta is read from.
    property Item deltaChart: null
    readonly property bool compared: jolComparison.distance > 0
    // The delta at the index bar; none without a compared distance, nor without a compared run
    // (the distance alone is the main run's). Read again after each computation: a shift
    // changes the delta, not the distance.
    readonly property real deltaValue: {
        if (!deltaChart || !compared || !jolComparRun.isOpen || UiLogic.runLoadCount < 0
                || jolComparison.revision < 0)
            return NaN
        var area = deltaChart.areaSeries
        return area.getValueAt(deltaChart.chart.getIndexForXRatio(SelecMgr.currentIndexPositionAbsolute, area))
    }
    readonly property real run1Time: compared && UiLogic.runLoadCount >= 0
                                     ? jolModel.getTimeForDistanceRatio(SelecMgr.currentIndexPositionAbsolute, 1) : NaN

    function figure(v) {
        return isFinite(v) ? v.toFixed(3) + " s" : "-"
    }

    // The sensor needs a wheel-speed sensor in both runs, or the user's consent.
    function chooseSensor() {
        if (jolMainRun.speedData.sensorAvailable && jolComparRun.speedData.sensorAvailable) {
            UiLogic.compUseSpeedSensor = true
            return
        }
        if (Prompts.askWarning(UiSettings.appName + " - " + qsTr("Warning"),
                               qsTr("The speed sensor is not in use, which may result in incomplete data.\nWould you like to continue ?")))
            UiLogic.compUseSpeedSensor = true
    }

    objectName: "compDeltaControls"
    Layout.preferredWidth: Math.max(0.15 * UiSettings.screenWidth, 240)

    TitledPanel {
        title: qsTr("Speed")
        width: legend.columnWidth
        contentItem: ColumnSpaced_TitledPanel {
            C_RadioButtonCircleIcon {
                objectName: "compSourceGps"
                text: qsTr("GPS")
                btnIcon: "speed_gps"
                autoExclusive: false
                checked: !UiLogic.compUseSpeedSensor
                // The source decides, not the click.
                onClicked: {
                    UiLogic.compUseSpeedSensor = false
                    checked = Qt.binding(function () { return !UiLogic.compUseSpeedSensor })
                }
            }
            C_RadioButtonCircleIcon {
                objectName: "compSourceSensor"
                text: qsTr("Sensor")
                btnIcon: "speed_sensor"
                autoExclusive: false
                checked: UiLogic.compUseSpeedSensor
                onClicked: {
                    legend.chooseSensor()
                    checked = Qt.binding(function () { return UiLogic.compUseSpeedSensor })
                }
            }
        }
    }

    TitledPanel {
        title: qsTr("Delta time")
        width: legend.columnWidth
        contentItem: ColumnSpaced_TitledPanel {
            leftPadding: UiSettings.spacing
            rightPadding: UiSettings.spacing

            LabeledDeltaData {
                objectName: "compDeltaRun1"
                width: parent.width - 2 * UiSettings.spacing
                name: jolMainRun.isOpen ? jolSummaryData.runName : qsTr("Run") + " 1"
                nameColor: Palette.run1
                value: legend.figure(legend.run1Time)
                boxColor: Palette.none
            }
            LabeledDeltaData {
                objectName: "compDeltaRun2"
                width: parent.width - 2 * UiSettings.spacing
                name: jolComparRun.isOpen ? jolComparRun.summary.summaryData.runName : qsTr("Run") + " 2"
                nameColor: Palette.run2
                value: legend.figure(legend.deltaValue)
                // No delta, no gain or loss colour.
                boxColor: !isFinite(legend.deltaValue) ? Palette.none
                          : legend.deltaValue < 0 ? Palette.compDeltaNeg : Palette.compDeltaPos
                valueColor: legend.deltaValue < 0 ? Palette.background : Palette.foreground
            }
        }
    }
}
