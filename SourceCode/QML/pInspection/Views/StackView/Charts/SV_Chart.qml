import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../../CustomControls/Containers"
import "../../Interactors"
import "../../../../CustomControls/Custom"

// One time chart of the stacked view: a chart over the main run's current time window with one
// left axis, its first series (`chartItem`), an optional second one (`secondItem`, drawn when
// `twoSeries` is set) and the interactor on the plot area. A channel's document sets the
// series' columns, colour and axis and may hand over a menu as `contextMenu`. Both series are
// declared here: the chart finds its series among its own children only. Works alone too: the
// report pages place these documents outside any page or flickable.
C_Container {
    id: base

    property alias chart: chart
    property alias axis: axis
    // A scale that is not drawn, for a series in another unit than the axis (a switch beside a
    // pressure); no series uses it unless its document gives it one.
    property alias ownScale: ownScale
    property alias chartItem: firstSeries
    property alias secondItem: secondSeries
    property alias interactor: interactor
    property bool twoSeries: false
    // The series the interactor labels, in drawing order.
    readonly property var series: twoSeries ? [firstSeries, secondSeries] : [firstSeries]
    // The page's flickable when the chart sits in the stacked view, else none.
    property Flickable parentFlickable: null
    // Room for the y labels, the same in every row so that the time axes line up.
    property int labelShift: 30
    // Opened at the pointer by a right click on the plot; none by default.
    property QtObject contextMenu: null
    // Drawn over the plot's top-left corner, above the interactor; none by default.
    property Component badge: null

    // The first series.
    property int xColumn: DataFields.SuspensionTime
    property int yColumn: DataFields.SuspensionTime
    property color seriesColor: Palette.foreground
    property int chartType: JolChartItem.LineSeries
    // Each series takes the window from the chart, or (true) binds its range to the window.
    property bool explicitSelection: false

    property real axisMin: 0
    property real axisMax: 100
    property real tickCount: 6
    property string axisUnit: ""

    readonly property QtObject runModel: Jol.run.mainData.model
    // The run's time extent (s).
    readonly property real timeFrom: runModel ? runModel.timeFrom : 0
    readonly property real timeTo: runModel ? runModel.timeTo : 0

    // Raised by the page before each repaint: a series' row count announces no change of its
    // own (a new run), so the explicit window is read again then, as on every window change.
    property int rangeRevision: 0

    // The explicit form of the window for one series: its rows, truncated; -1 keeps the
    // chart's window.
    function windowRow(item, ratio) {
        return rangeRevision >= 0 ? Math.trunc(ratio * item.dataSize) : 0
    }
    function rangeStart(item) {
        return explicitSelection ? windowRow(item, SelecMgr.selectionFromAxis) : -1
    }
    function rangeEnd(item) {
        return explicitSelection ? windowRow(item, SelecMgr.selectionToAxis) : -1
    }

    JolChart {
        id: chart
        // The whole of a long run: its points found and drawn on the pool, the window going on.
        paintsInBackground: true
        anchors.fill: parent
        labelShift: base.labelShift
        decimalNumbers: 0
        showXLabel: false
        syncSelection: true
        xMin: base.timeFrom + SelecMgr.selectionFromAxis * (base.timeTo - base.timeFrom)
        xMax: base.timeFrom + SelecMgr.selectionToAxis * (base.timeTo - base.timeFrom)

        JolAxis {
            id: axis
            axisPosition: JolAxis.AxisLeft
            showLabel: false
            axisMin: base.axisMin
            axisMax: base.axisMax
            tickCount: base.tickCount
            axisUnit: base.axisUnit
        }

        JolAxis {
            id: ownScale
            visible: false
            axisPosition: JolAxis.AxisLeft
            showLabel: false
            axisMin: 0
            axisMax: 1
            tickCount: 2
        }

        JolChartItem {
            id: firstSeries
            model: base.runModel
            axis: axis
            chartType: base.chartType
            xColumn: base.xColumn
            yColumn: base.yColumn
            chartColor: base.seriesColor
            selectedRangeStart: base.rangeStart(firstSeries)
            selectedRangeEnd: base.rangeEnd(firstSeries)
        }

        // Without a model while unused, so it costs nothing.
        JolChartItem {
            id: secondSeries
            visible: base.twoSeries
            model: base.twoSeries ? base.runModel : null
            axis: axis
            chartType: base.chartType
            xColumn: base.xColumn
            selectedRangeStart: base.rangeStart(secondSeries)
            selectedRangeEnd: base.rangeEnd(secondSeries)
        }

        // The long series are on their way.
        LoadingSpinner {
            anchors.centerIn: parent
            width: 64
            visible: chart.painting
            loading: visible
        }
    }

    JolInteractor {
        id: interactor
        x: chart.plotArea.x
        y: chart.plotArea.y
        width: chart.plotArea.width
        height: chart.plotArea.height
        clip: true
        interactionType: JolInteractor.Type.XAxisOnly
        parentFlickable: base.parentFlickable
        chart: chart
        chartItems: base.series
        hasFigures: Jol.run.mainData.isOpen
        onRightButtonClicked: {
            if (base.contextMenu)
                base.contextMenu.open()
        }
    }

    Loader {
        x: chart.plotArea.x
        y: chart.plotArea.y
        sourceComponent: base.badge
    }
}
