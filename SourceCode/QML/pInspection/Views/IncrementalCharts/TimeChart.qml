import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Custom"
import "../../../CustomControls/DialogCharts"
import "../Interactors"
import "../StrokeLength/Common"

// A cumulative series chart against the run's time: the whole run, or the selection's window
// while the chart's synchronisation flag (syncFlagName of UiLogic) is on; the pointer's
// sample is shown on a click, the wheel zooms and a right double click asks for the dialog.
ViewChart {
    id: root

    property string syncFlagName: ""
    readonly property bool syncFlag: syncFlagName !== "" && UiLogic[syncFlagName] === true
    property string infoText: ""
    property alias interactor: interactor
    readonly property real timeFrom: finite(runModel ? runModel.timeFrom : 0)
    readonly property real timeTo: finite(runModel ? runModel.timeTo : 0)

    viewModel: JolSM.incChartsView
    xMin: syncFlag ? timeFrom + SelecMgr.selectionFromAxis * (timeTo - timeFrom) : timeFrom
    xMax: syncFlag ? timeFrom + SelecMgr.selectionToAxis * (timeTo - timeFrom) : timeTo
    rangeBehavior: syncFlag ? JolChart.ZoomToRange : JolChart.FullRange
    syncSelection: syncFlag
    xLabel: qsTr("Time") + " (s)"

    onSyncFlagChanged: {
        if (enabled)
            updateJolChart()
    }

    // The run holds the sums only while a chart of them is on screen.
    property QtObject shownTo: null
    function tellShown() {
        var to = onScreen ? runModel : null
        if (shownTo && shownTo !== to)
            shownTo.showIncrements(root, false)
        shownTo = to
        if (to) {
            to.showIncrements(root, true)
            waitForSums()
        }
        followHidden()
    }

    // A long run's sums are made on the pool once the chart shows (made here at the first
    // read, they would hold the window): until they are in, the series read no model and the
    // chart shows it is working. A report page reads them at once.
    property bool waitingForSums: false
    // Off screen, a long run's series read no model either: the figures that follow there
    // would make the sums here (a run opened while the view is hidden).
    property bool hiddenLong: false
    readonly property QtObject sumsModel: waitingForSums || hiddenLong ? null : runModel
    function followHidden() {
        hiddenLong = !drawnForReport && shownTo === null && runModel !== null
                     && typeof runModel.hasLongIncrements === "function" && runModel.hasLongIncrements()
    }
    // Sums on their way or lines painted in the background.
    readonly property bool working: waitingForSums || painting
    function waitForSums() {
        var waiting = !drawnForReport && shownTo !== null && typeof shownTo.makeLongIncrements === "function"
                      && !shownTo.makeLongIncrements()
        if (waiting === waitingForSums)
            return
        waitingForSums = waiting
        // The sums are in: their figures and their picture.
        if (!waiting)
            renderJolChart()
    }
    Connections {
        target: root.waitingForSums ? root.shownTo : null
        function onLongIncrementsMade() { root.waitForSums() }
    }
    // A run opened (or another travel chosen): shown, the chart waits for its sums too (a
    // report page's figures have no such signal).
    Connections {
        target: root.runModel
        ignoreUnknownSignals: true
        function onIncrementsTaken() {
            root.waitForSums()
            root.followHidden()
        }
    }
    // Long lines are found and painted on the pool too (a report page paints them at once).
    paintsInBackground: !drawnForReport
    onOnScreenChanged: tellShown()
    onRunModelChanged: tellShown()
    // Painted, the picture is what is shown: the sums go until a drawing reads them again (one
    // over the same columns, the same selection drawn again, keeps the picture and reads none). Let
    // go once the pass is over, as other charts of the same pass may still be reading them;
    // on a report page at once, as the report draws every page in that pass and the other
    // pages' drawing needs the room (a chart that reads the sums again makes them again).
    readonly property bool drawnForReport: typeof reportPicture !== "undefined" && reportPicture === true
    function letGoOfDrawnSums() {
        if (!shownTo)
            return
        letGoOfSeries()
        shownTo.letGoOfIncrements()
    }
    onPlotPainted: {
        if (!shownTo)
            return
        if (drawnForReport)
            letGoOfDrawnSums()
        else
            Qt.callLater(letGoOfDrawnSums)
    }

    // The sums or their lines are on their way.
    LoadingSpinner {
        objectName: "incrementsBusyIndicator"
        anchors.centerIn: parent
        width: 64
        z: 3
        visible: root.working
        loading: visible
    }

    JolInteractor {
        id: interactor
        z: 1
        x: root.plotArea.x
        y: root.plotArea.y
        width: root.plotArea.width
        height: root.plotArea.height
        interactionType: JolInteractor.Type.BothAxis
        chart: root
        chartItems: root.series
        zoomEnabled: true
        onRelativeMouseCoord: interactorData = root.timeFromChart(root.series, relX, relY)
    }

    Connections {
        target: interactor.mouseArea
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.RightButton && !root.inDialog)
                root.openFullRequested()
        }
    }

    ChartToolsContainer {
        z: 2
        x: root.plotArea.x
        y: root.plotArea.y

        Row {
            ChartToolButton {
                objectName: "syncButton"
                btnIcon: "synchronize"
                text: qsTr("Synchronize selection")
                checked: root.syncFlag
                onClicked: UiLogic[root.syncFlagName] = !root.syncFlag
            }
            ChartToolButton {
                visible: !root.inDialog
                btnIcon: "open_in_full"
                text: qsTr("Open in full (double right click on chart)")
                onClicked: root.openFullRequested()
            }
            ChartInfoToolButton {
                visible: !root.inDialog
                hintText: root.infoText
            }
        }
    }
}
