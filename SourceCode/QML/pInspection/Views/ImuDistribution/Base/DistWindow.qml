import QtQuick 2.15
import JolTypes 1.0
import "../../CustomControls"
import "../../../../CustomControls/Containers"

// The enlarged window of a distribution chart: its control column (the page's panels, then
// the zoom panel) and its own instance of the chart, which the zoom buttons alone change. The
// x steps act on xMin for a chart symmetric about 0, else on xMax. The chart is made when the
// window first opens, its figures computed then, so a window never opened holds no chart nor
// what its series read; it is kept from then on with its zoom.
DialogWindow {
    id: window

    property Component controls
    property Component chartComponent
    property real xStep: 1
    property real yStep: 1
    readonly property Item chart: chartLoader.item
    readonly property Item controlColumn: controlsLoader.item
    property alias zoomPanel: zoomPanel

    onVisibleChanged: {
        if (visible)
            chartLoader.active = true
    }

    Row {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        Column {
            id: column
            width: 0.1 * UiSettings.screenWidth
            spacing: UiSettings.spacing

            Loader {
                id: controlsLoader
                width: parent.width
                sourceComponent: window.controls
            }

            ChartZoomControlsPanel {
                id: zoomPanel
                onXZoomPlus: window.chart.zoomX(1, window.xStep)
                onXZoomMinus: window.chart.zoomX(-1, window.xStep)
                onXZoomReset: window.chart.zoomX(0, window.xStep)
                onYZoomPlus: window.chart.zoomY(1, window.yStep)
                onYZoomMinus: window.chart.zoomY(-1, window.yStep)
                onYZoomReset: window.chart.zoomY(0, window.yStep)
            }
        }

        Loader {
            id: chartLoader
            width: parent.width - column.width - parent.spacing
            height: parent.height
            active: false
            sourceComponent: window.chartComponent
            onLoaded: {
                item.runsSequences = false
                item.openFullVisible = false
                item.renderJolChart()
            }
        }
    }
}
