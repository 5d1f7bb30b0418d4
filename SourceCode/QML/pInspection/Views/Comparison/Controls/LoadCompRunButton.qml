import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Basics"

// Loads the comparison run and, once all its calculations have ended, compares it with the
// main run. A file whose GPS track covers less than 90 % of the main run's is read only as far
// as its track and taken over only when the user agrees: "No" leaves the comparison on screen
// as it was.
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
        jolComparison.loadComparisonRun(url, UiSettings.appName, overlapQuestion())
    }

    // The overlap question; %1 is the overlap in whole percent, the fraction dropped.
    function overlapQuestion() {
        return qsTr("The tracks are not identical. They overlaps %1 %.\nWould you like to continue ?")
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

    // The overlap was settled before the run was taken over.
    function calculationsFinished() {
        if (!triggeredOpenRun)
            return
        triggeredOpenRun = false
        // Without both GPS tracks there is no GPS distance.
        if (!UiLogic.compUseSpeedSensor && !(jolComparison.runHasDistance(0, false)
                                              && jolComparison.runHasDistance(1, false))) {
            withoutGpsTrack()
            return
        }
        compare(true)
        if (loadingPanel)
            loadingPanel.hide()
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
            // The reader has given runPath back to the comparison run on screen.
            button.triggeredOpenRun = false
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
