import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"
import "../../../CustomControls/Advanced"
import "../Interactors"

// The frame of a chart that opens in a full-size dialog: a click-to-pick interactor over the
// chart's plot, the tools at the top right, the debounced repaint, and a right double click
// that asks for the dialog. The chart document declares its JolChart (with its axes and
// series inside it: the chart finds them among its own children) and hands it over as `chart`.
C_Container {
    id: frame

    property JolChart chart: null
    property alias interactor: interactor
    property alias repaintTimer: repaintTimer
    property alias syncTool: syncTool
    property alias openInFullTool: openInFullTool
    property alias tools: tools
    // The full-size dialog's instance: no wheel zoom, no "open in full" tool or hint.
    property bool inDialog: false
    // False while the dialog holding this instance is closed: renders wait until it opens.
    property bool active: true
    // The UiLogic flag the "Synchronize selection" tool toggles; none: no such tool.
    property string syncFlag: ""
    property string hintText: ""
    // The series a click may pick, in the order they are tried.
    property var pickableSeries: []
    // Tools over the plot's top right corner (else the chart's).
    property bool toolsOnPlot: true

    signal openInFull()

    function repaint() {
        chart.dirty = true
        chart.updateChart()
    }

    // A chart hidden during a render (another tab, a closed dialog) paints when shown.
    onVisibleChanged: if (visible && active && chart && chart.dirty) chart.updateChart()
    onActiveChanged: if (visible && active && chart && chart.dirty) chart.updateChart()

    // Restarted by each change of the chart type or synchronisation: one repaint 100 ms after
    // the last one.
    FunctionTimer {
        id: repaintTimer
        onTriggered: frame.repaint()
    }

    // A new x scale leaves the clicked point's label where the point no longer is.
    Connections {
        target: frame.chart
        function onXMaxChanged() { interactor.interactorVisible = false }
    }

    // Over the chart, which the document declares after these.
    JolInteractor {
        id: interactor
        z: 1
        x: frame.chart ? frame.chart.x + frame.chart.plotArea.x : 0
        y: frame.chart ? frame.chart.y + frame.chart.plotArea.y : 0
        width: frame.chart ? frame.chart.plotArea.width : 0
        height: frame.chart ? frame.chart.plotArea.height : 0
        interactionType: JolInteractor.Type.BothAxis
        zoomEnabled: !frame.inDialog
        chart: frame.chart
        chartItems: frame.pickableSeries
        onRelativeMouseCoord: function (relX, relY) {
            interactorData = frame.chart.timeFromChart(frame.pickableSeries, relX, relY)
        }
    }

    ChartToolsContainer {
        id: tools
        objectName: "chartTools"
        z: 2
        x: (frame.toolsOnPlot && frame.chart ? frame.chart.x + frame.chart.plotArea.x + frame.chart.plotArea.width
                                             : frame.width) - width - 10
        y: (frame.toolsOnPlot && frame.chart ? frame.chart.y + frame.chart.plotArea.y : 0) + 10

        Row {
            ChartToolButton {
                id: syncTool
                objectName: "syncTool"
                visible: frame.syncFlag !== ""
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                checkable: false
                checked: frame.syncFlag !== "" && UiLogic[frame.syncFlag] === true
                onClicked: UiLogic[frame.syncFlag] = !UiLogic[frame.syncFlag]
            }
            ChartToolButton {
                id: openInFullTool
                objectName: "openInFullTool"
                visible: !frame.inDialog
                btnIcon: "open_in_full"
                text: qsTr("Open in full (double right click on chart)")
                onClicked: frame.openInFull()
            }
            ChartInfoToolButton {
                visible: !frame.inDialog
                hintText: frame.hintText
            }
        }
    }

    // A right double click anywhere on the chart asks for the dialog: on the axes here, on the
    // plot through the interactor, which takes the right button there.
    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: !frame.inDialog
        acceptedButtons: Qt.RightButton
        onDoubleClicked: frame.openInFull()
    }
    Connections {
        target: interactor.mouseArea
        enabled: !frame.inDialog
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.RightButton)
                frame.openInFull()
        }
    }
}
