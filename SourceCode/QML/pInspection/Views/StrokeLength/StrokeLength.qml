import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../../../CustomControls/Containers"
import "Common"

// Stroke lengths of the main run: the legend with the chart type and details, the
// stroke-length histograms and, for bikes, the deep-stroke counts.
ViewContainer {
    id: view

    readonly property bool bikeRun: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX
    property alias strokeDialog: strokeDialog
    property alias deepDialog: deepDialog

    objectName: "strokeLengthView"

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        ColumnFlickable {
            objectName: "strokeLengthLegend"
            Layout.preferredWidth: 0.12 * UiSettings.screenWidth
            Layout.fillHeight: true

            SuspLegendPanel {
                objectName: "strokeLengthSuspPanel"
                namePrefix: "legend_"
                flagPrefix: "strokeLengthDistSusp"
                withSelection: true
            }
            ChartTypePanel {
                typeFlag: "strokeLengthChartType"
            }
            ChartDetailsPanel {
                gridFlag: "strokeLengthMoreGrids"
                accuracyFlag: "strokeLengthMoreAccuracy"
                recompute: function () { jolModel.onSuspensionDataCalculationFinished() }
            }
        }

        Chart_StrokeLengthView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: strokeDialog.open()
        }

        Chart_DeepStrokeView {
            visible: view.bikeRun
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: deepDialog.open()
        }
    }

    Dialog_StrokeLengthView {
        id: strokeDialog
    }
    Dialog_DeepStrokeView {
        id: deepDialog
    }
}
