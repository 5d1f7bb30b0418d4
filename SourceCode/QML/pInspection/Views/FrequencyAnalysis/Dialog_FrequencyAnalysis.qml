import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"
import "../../../CustomControls/Containers"

// The spectra chart in full size, with one zoom panel per axis: the first moves the x range
// and the travel axis, the second and third only their axis (velocity, acceleration). The
// chart is made when the window first opens, with the spectra's current figures, so a window
// never opened holds no chart; it is kept from then on with its zoom.
DialogWindow {
    id: dialog

    readonly property Item chartComponent: chartLoader.item
    // The zoom panels' handlers name the chart as `chart`.
    readonly property Item chart: chartLoader.item
    property alias suspZoom: suspZoom
    property alias velocityZoom: velocityZoom
    property alias accelerationZoom: accelerationZoom

    function repaint() {
        chart.repaint()
    }
    onVisibleChanged: {
        if (visible)
            chartLoader.active = true
    }
    // Steps of 2 on one axis' maximum; a step in never brings it to its minimum 0.
    function yStep(axis, step) {
        if (step < 0 && axis.axisMax + step <= 0)
            return
        axis.axisMax = axis.axisMax + step
        repaint()
    }
    function yReset(axis, family) {
        axis.axisMin = 0
        axis.axisMax = chart.axisMaxValue(family)
        repaint()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            FrequencySidePanel {}
            ChartZoomControlsPanel {
                id: suspZoom
                objectName: "freqSuspZoom"
                onXZoomPlus: {
                    if (chart.chart.xMax - 10 <= 0)
                        return
                    chart.chart.xMax = chart.chart.xMax - 10
                    dialog.repaint()
                }
                onXZoomMinus: {
                    chart.chart.xMax = chart.chart.xMax + 10
                    dialog.repaint()
                }
                onXZoomReset: {
                    chart.chart.xMax = chart.xMaxValue
                    dialog.repaint()
                }
                onYZoomPlus: dialog.yStep(chart.suspAxis, -2)
                onYZoomMinus: dialog.yStep(chart.suspAxis, 2)
                onYZoomReset: dialog.yReset(chart.suspAxis, 0)
            }
            // Their x rows act on nothing: the x range belongs to the first panel.
            ChartZoomControlsPanel {
                id: velocityZoom
                objectName: "freqVelocityZoom"
                onYZoomPlus: dialog.yStep(chart.velocityAxis, -2)
                onYZoomMinus: dialog.yStep(chart.velocityAxis, 2)
                onYZoomReset: dialog.yReset(chart.velocityAxis, 1)
            }
            ChartZoomControlsPanel {
                id: accelerationZoom
                objectName: "freqAccelerationZoom"
                onYZoomPlus: dialog.yStep(chart.accelerationAxis, -2)
                onYZoomMinus: dialog.yStep(chart.accelerationAxis, 2)
                onYZoomReset: dialog.yReset(chart.accelerationAxis, 2)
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
                sourceComponent: Chart_FrequencyAnalysis {
                    inDialog: true
                    active: dialog.visible
                    // Made after the selection's cycle: its figures are read now.
                    Component.onCompleted: {
                        refreshFigures()
                        repaint()
                    }
                }
            }
        }
    }
}
