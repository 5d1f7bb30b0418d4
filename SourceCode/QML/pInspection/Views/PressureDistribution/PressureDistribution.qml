import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"
import "../CustomControls"
import "../PositionDistribution"

// The pressure distribution view: the legend column and the front and rear pressure
// histograms, whole run and selection.
ViewContainer {
    id: view
    // Complete at its first frame.
    contentAtStart: true

    readonly property Item page: contentLoader.item

    objectName: "pressureDistPage"

    contentItem: RowLayout {
        property alias chart: pressureChart

        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: 0.12 * UiSettings.screenWidth

            TitledPanel {
                objectName: "pressureLegend"
                title: CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension") : qsTr("Wheel")
                contentItem: Column {
                    DistFlagButton {
                        objectName: "pressureDist1Button"
                        text: qsTr("Front")
                        checkedColor: Palette.gpsSpeed
                        flag: "pressureDist1Checked"
                    }
                    DistFlagButton {
                        objectName: "pressureDist2Button"
                        text: qsTr("Rear")
                        checkedColor: Palette.speedSensor1
                        flag: "pressureDist2Checked"
                    }
                    TP_Separator {}
                    DistFlagButton {
                        objectName: "pressureDist1SelecButton"
                        text: qsTr("Front selection")
                        checkedColor: Palette.comp_gpsSpeed
                        flag: "pressureDist1SelecChecked"
                    }
                    DistFlagButton {
                        objectName: "pressureDist2SelecButton"
                        text: qsTr("Rear selection")
                        checkedColor: Palette.comp_speedSensor1
                        flag: "pressureDist2SelecChecked"
                    }
                }
            }
            DistChartTypePanel {
                flag: "pressureDistChartType"
            }
        }

        C_Container {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Chart_PressureDistributionView {
                id: pressureChart
                anchors.fill: parent
            }
        }
    }
}
