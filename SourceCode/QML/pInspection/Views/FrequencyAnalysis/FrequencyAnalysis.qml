import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"
import "../../../CustomControls/Containers"

// The frequency analysis: the spectra choice beside the spectra chart, and its full-size
// dialog.
ViewContainer {
    id: container

    readonly property Item chartComponent: contentLoader.item ? contentLoader.item.chartComponent : null
    readonly property var dialog: contentLoader.item ? contentLoader.item.dialog : null

    objectName: "frequencyAnalysisView"

    contentItem: RowLayout {
        property alias chartComponent: chart
        property alias dialog: dialog

        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            FrequencySidePanel {}
        }

        C_Container {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Chart_FrequencyAnalysis {
                id: chart
                anchors.fill: parent
                anchors.margins: UiSettings.spacing
                onOpenInFull: dialog.open()
            }
        }

        Dialog_FrequencyAnalysis {
            id: dialog
        }
    }
}
