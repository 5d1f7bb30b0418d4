import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../CustomControls/Containers"

// One tab of the IMU charts: the series choice beside the chart, and the chart's full-size
// dialog.
RowLayout {
    id: view

    property string prefix: "p"
    readonly property Item chartComponent: chartLoader.item
    readonly property var dialog: dialogLoader.item

    spacing: UiSettings.spacing

    Flickable_ChartsLegend {
        ImuSidePanel {
            prefix: view.prefix
        }
    }

    C_Container {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Loader {
            id: chartLoader
            anchors.fill: parent
            anchors.margins: UiSettings.spacing
            source: view.prefix === "p" ? "Chart_ImuPosition.qml" : "Chart_ImuVelocity.qml"
        }
        Connections {
            target: chartLoader.item
            function onOpenInFull() { view.dialog.open() }
        }
    }

    Loader {
        id: dialogLoader
        source: view.prefix === "p" ? "Dialog_ImuPosition.qml" : "Dialog_ImuVelocity.qml"
    }
}
