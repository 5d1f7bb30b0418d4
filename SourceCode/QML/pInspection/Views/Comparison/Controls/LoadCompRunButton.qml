import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// Loads the comparison run and, once all its calculations have ended, compares it with the
// main run: at once when its GPS track covers at least 90 % of the main run's, else only when
// the user agrees.
C_Button {
    id: button

    // The page's veil while the comparison run is read and calculated.
    property Item loadingPanel: null
    // Set while a load this button started is under way: calculation ends of other loads are
    // not ours to act on.
    property bool triggeredOpenRun: false

    // Both charts of the first tab recompute on it.
    signal refreshComparisonTab()

    function openFile() {
        var url = Prompts.askOpenFile(qsTr("Load comparison run"), UiSettings.runsBrowserPath,
                                      "JOL Runs (*.jol *.jolV *.chr)")
        if (url.toString() === "")
            return
        triggeredOpenRun = true
        jolComparRun.controller.invokeRead(url)
    }

    // The overlap as the question shows it: whole percent, the fraction dropped.
    function overlapText(percentage) {
        return qsTr("The tracks are not identical. They overlaps %1 %.\nWould you like to continue ?")
                .arg(Math.trunc(percentage))
    }

    // After a question the selection reset rebuilds the map's tracks anyway.
    function compare(rebuildMap) {
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        if (rebuildMap)
            jolMapChars.updateDataForCompView()
        refreshComparisonTab()
        UiLogic.runLoadCount += 1
        SelecMgr.resetData()
    }

    function calculationsFinished() {
        if (!triggeredOpenRun)
            return
        triggeredOpenRun = false
        // Without both GPS tracks there is no overlap to ask about and no GPS distance.
        if (!UiLogic.compUseSpeedSensor && !(jolComparison.runHasDistance(0, false)
                                              && jolComparison.runHasDistance(1, false))) {
            withoutGpsTrack()
            return
        }
        decide(jolModel.getRunOverlap(jolModel2))
    }

    // The comparison by GPS distance needs both tracks: offered by the wheel-speed sensors'
    // distance where both runs have one, else refused with the reason. The comparison is
    // computed either way, so no chart keeps the pair compared before.
    function withoutGpsTrack() {
        var reason = jolComparison.runHasDistance(0, false)
                ? qsTr("The comparison by GPS distance needs the GPS track of both runs, and the comparison run has none.")
                : jolComparison.runHasDistance(1, false)
                  ? qsTr("The comparison by GPS distance needs the GPS track of both runs, and the main run has none.")
                  : qsTr("The comparison by GPS distance needs the GPS track of both runs, and neither run has one.")
        if (jolComparison.runHasDistance(0, true) && jolComparison.runHasDistance(1, true)) {
            if (Prompts.askWarning(UiSettings.appName,
                                   reason + "\n" + qsTr("Would you like to compare the runs over the distance of their wheel-speed sensors ?")))
                UiLogic.compUseSpeedSensor = true
        } else {
            Prompts.tellWarning(reason + " " + qsTr("Nor do both runs have a wheel-speed sensor distance: the runs cannot be compared over distance."))
        }
        compare(true)
        if (loadingPanel)
            loadingPanel.hide()
    }

    // Compares at once from 90 % on (or when the overlap is unknown), else only on Yes.
    function decide(percentage) {
        if (percentage < 90) {
            if (Prompts.askWarning(UiSettings.appName, overlapText(percentage))) {
                compare(false)
            } else {
                jolModel.layoutChanged()
                jolModel2.layoutChanged()
            }
            return
        }
        compare(true)
        if (loadingPanel)
            loadingPanel.hide()
    }

    objectName: "loadCompRunButton"
    text: qsTr("Load comparison run")
    Layout.preferredWidth: Math.max(0.1 * UiSettings.screenWidth, 180)
    onClicked: openFile()

    Connections {
        target: jolComparRun.controller
        function onStartLoadingFile() {
            if (button.loadingPanel)
                button.loadingPanel.show()
        }
        function onStoppedLoading() {
            button.triggeredOpenRun = false
            jolComparRun.runPath = ""
            if (button.loadingPanel)
                button.loadingPanel.hide()
        }
        function onAllCalculationsFinished() {
            if (button.loadingPanel)
                button.loadingPanel.hide()
            button.calculationsFinished()
        }
    }
}
