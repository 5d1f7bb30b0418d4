import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../CustomControls"
import "../../../../CustomControls/Containers"

// The full-size window of a chart: its legend panels (the dialog's own children) and, with
// zoomShown, the zoom panel under them on the left; the chart (chartComponent, created in the
// dialog) fills the rest. The chart is made when the window first opens, so a window never
// opened holds no chart nor what its series read, and is kept from then on with its zoom; it is
// recomputed and drawn each time the window opens. The zoom buttons call its zoomX and zoomY
// with +1 (narrower), -1 (wider) or 0 (reset).
DialogWindow {
    id: dialog

    default property alias legendData: legend.columnChildren
    property Component chartComponent
    readonly property Item chart: chartLoader.item
    property bool zoomShown: false
    property alias zoomPanel: zoomPanel

    onVisibleChanged: {
        if (!visible)
            return
        chartLoader.active = true
        if (chart)
            chart.renderJolChart()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        // Outside the layout: the zoom panel sizes itself from its width.
        Item {
            Layout.preferredWidth: Math.max(0.1 * UiSettings.screenWidth, 180)
            Layout.fillHeight: true

            Flickable_ChartsLegend {
                id: legend
                width: parent.width
                height: parent.height - (zoomPanel.visible ? zoomPanel.height + UiSettings.spacing : 0)
            }

            ChartZoomControlsPanel {
                id: zoomPanel
                objectName: "zoomPanel"
                anchors.bottom: parent.bottom
                visible: dialog.zoomShown
                onXZoomPlus: dialog.chart.zoomX(1)
                onXZoomMinus: dialog.chart.zoomX(-1)
                onXZoomReset: dialog.chart.zoomX(0)
                onYZoomPlus: dialog.chart.zoomY(1)
                onYZoomMinus: dialog.chart.zoomY(-1)
                onYZoomReset: dialog.chart.zoomY(0)
            }
        }

        Loader {
            id: chartLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: false
            sourceComponent: dialog.chartComponent
        }
    }
}
