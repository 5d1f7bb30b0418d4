import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"
import "../../../CustomControls/Containers"

// The full-size window of an IMU tab: the series choice, the zoom buttons and a second
// instance of the tab's chart. Each zoom step assigns the chart's limits once and repaints.
// The chart is made when the window first opens, so a window never opened holds no chart nor
// its 72 series; it is kept from then on with its zoom.
DialogWindow {
    id: dialog

    property string prefix: "p"
    readonly property Item chartComponent: chartLoader.item
    property alias zoomPanel: zoomPanel

    function repaint() {
        chartComponent.repaint()
    }
    onVisibleChanged: {
        if (visible)
            chartLoader.active = true
    }
    // Moves an axis minimum by a step. Its maximum is the negated minimum unless the axis has
    // a fixed (custom) maximum; a step up that would bring the minimum onto or past the
    // maximum leaves the axis as it is, so no axis ever turns upside down.
    function stepAxisMin(axis, step, fixedMax) {
        var min = axis.axisMin + step
        var max = fixedMax ? axis.axisMax : -min
        if (step > 0 && min >= max)
            return
        axis.axisMin = min
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            ImuSidePanel {
                prefix: dialog.prefix
                inDialog: true
            }
            ChartZoomControlsPanel {
                id: zoomPanel
                objectName: "imuZoomPanel"
            }
        }

        C_Container {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: chartLoader
                anchors.fill: parent
                anchors.margins: UiSettings.spacing
                active: false
                source: dialog.prefix === "p" ? "Chart_ImuPosition.qml" : "Chart_ImuVelocity.qml"
                onLoaded: {
                    item.inDialog = true
                    item.active = Qt.binding(function () { return dialog.visible })
                    // Made after the selection's cycle: the window figures the page's
                    // position chart keeps are computed now, as that cycle would have.
                    if (!item.velocity)
                        item.chart.updateRangeAgregates()
                    item.repaint()
                }
            }
        }
    }
}
