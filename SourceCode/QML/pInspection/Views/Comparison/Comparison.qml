import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../../../CustomControls/Basics"
import "../../../CustomControls/Custom"
import "../../../CustomControls/DialogCharts"
import "../Interactors"
import "../Summary"
import "Comparison"
import "Controls"
import "../StrokeLength/Common/SuspLabels.js" as SuspLabels

// The comparison page: the comparison run's load button, the alignment toggle and the tabs
// above the stack of tab pages, under a veil while the comparison run loads. The tabs between
// the first and the summary are documents in sub-folders of this one, named in `tabTable`.
ViewContainer {
    id: page
    // Complete at its first frame.
    contentAtStart: true

    // The tabs in their order: label, document (a sub-folder's, empty while not built) and
    // whether the current run allows it.
    readonly property var tabTable: [
        { title: qsTr("Comparison"), enabled: function () { return true } },
        { title: qsTr("Position distrib"), document: "PositionDistribution/CompPositionDistribution.qml", enabled: telemetryOnly },
        { title: qsTr("Velocity distrib"), document: "VelocityDistribution/CompVelocityDistribution.qml", enabled: telemetryOnly },
        { title: qsTr("Dynamic balance"), document: "DynamicBalance/CompDynamicBalance.qml", enabled: telemetryOnly },
        { title: qsTr("Stroke length"), document: "StrokeLength/CompStrokeLength.qml", enabled: telemetryOnly },
        { title: qsTr("IMU distrib"), document: "ImuDistribution/CompImuDistribution.qml", enabled: function () { return true } },
        { title: qsTr("Accelerometer distrib"), document: "AccelerometerDistribution/CompAccelerometerDistribution.qml",
          enabled: function () {
              return ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3
                      || ChartsVisibMgr.extAcc100g4
          } },
        { title: qsTr("Brakes | speed distrib"), document: "SpeedDistribution/CompSpeedDistribution.qml", enabled: function () { return true } },
        { title: qsTr("Position vs velocity"), document: "PositionVsVelocity/CompPositionVsVelocity.qml", enabled: telemetryOnly },
        { title: qsTr("Summary"), enabled: function () { return true } }
    ]
    readonly property int summaryTab: tabTable.length - 1
    readonly property Item content: contentLoader.item

    function telemetryOnly() {
        return CppUiLogic.deviceType === DeviceType.Telemetry
    }

    // The map shows both runs' tracks on this page, the main run's elsewhere.
    function rebuildMapTrack() {
        if (visible && jolComparRun.isOpen)
            jolMapChars.updateDataForCompView()
        else
            jolMapChars.updateData()
    }

    // A new distance source: compared anew while a comparison run is open; the choice is
    // kept for the next load otherwise.
    function distanceSourceChanged() {
        if (!jolComparRun.isOpen) {
            console.log("No comparison Run found")
            // The main run alone is shown over its own distance from the new source.
            showMainRunAlone()
            return
        }
        JolSM.configurationName = "comp_speed"
        JolSM.startConfiguration()
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        jolMapChars.updateDataForCompView()
        JolSM.endConfiguration()
        UiLogic.runLoadCount += 1
        SelecMgr.resetData()
    }

    // The main run alone, before any run is compared: shown over its own distance (the page's
    // charts redrawn at once while it is on screen, else when it comes).
    function showMainRunAlone() {
        if (jolComparRun.isOpen || !jolMainRun.isOpen)
            return
        if (!visible) {
            jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
            return
        }
        JolSM.configurationName = "comp_speed"
        JolSM.startConfiguration()
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        JolSM.endConfiguration()
    }

    // Another main run: the open comparison run is compared anew with it (its alignment kept),
    // so no chart shows the pair compared before.
    function mainRunChanged() {
        if (!jolComparRun.isOpen) {
            showMainRunAlone()
            return
        }
        jolComparison.updateDeltaTime(UiLogic.compUseSpeedSensor)
        rebuildMapTrack()
        if (content)
            content.loadButton.refreshComparisonTab()
        UiLogic.runLoadCount += 1
        SelecMgr.resetData()
    }

    // Runs of different vehicle types are compared suspension by suspension: the user is told
    // which of one run's suspensions stands against which of the other's.
    function tellComparedSuspensions() {
        if (!jolComparRun.isOpen || !jolMainRun.isOpen)
            return
        var type1 = CppUiLogic.runType
        var type2 = SuspLabels.runTypeOf(jolComparRun)
        var travel = CppUiLogic.suspTravelType
        var pairs = []
        for (var k = 1; k <= 2; ++k) {
            var word1 = SuspLabels.suspWord(k, type1, travel)
            var word2 = SuspLabels.suspWord(k, type2, travel)
            if (word1 !== word2)
                pairs.push(qsTr("%1 of run 1 with %2 of run 2").arg(qsTranslate("", word1)).arg(qsTranslate("", word2)))
        }
        if (pairs.length > 0)
            Prompts.tellWarning(qsTr("The runs are of different vehicle types (%1 and %2). The comparison sets %3.")
                                .arg(type1).arg(type2).arg(pairs.join(qsTr(" and "))))
    }

    objectName: "comparisonView"
    flickable.interactive: false
    flickable.contentHeight: Math.max(page.height, (UiSettings.lowerResolutionScreen ? 0.6 : 0.5) * UiSettings.screenHeight)

    onVisibleChanged: {
        UiLogic.isComparison = visible
        rebuildMapTrack()
    }
    // A main run opened before the page was made.
    Component.onCompleted: showMainRunAlone()

    Connections {
        target: jolMainRun.controller
        function onAllCalculationsFinished() { page.mainRunChanged() }
    }

    Connections {
        target: UiLogic
        function onCompUseSpeedSensorChanged() { page.distanceSourceChanged() }
        // The page's toggle and the enlarged chart's both set the flag; the interaction follows.
        function onCompDragRunCheckedChanged() {
            UiLogic.compInteracType = UiLogic.compDragRunChecked ? JolInteractor.Type.DragCompRun
                                                                 : JolInteractor.Type.XAxisOnly
        }
    }

    contentItem: Item {
        id: content

        property alias loadButton: loadButton
        property alias alignmentToggle: alignmentToggle
        property alias tabBar: tabBar
        property alias tabStack: tabStack
        property alias firstTab: firstTab
        property alias summary: summary
        property alias loadingPanel: loadingPanel

        Connections {
            target: CppUiLogic
            function onDeviceTypeChanged() { tabBar.currentIndex = 0 }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: UiSettings.spacing

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: UiSettings.unitHeight
                spacing: UiSettings.spacing

                LoadCompRunButton {
                    id: loadButton
                    Layout.fillHeight: true
                    loadingPanel: loadingPanel
                    onRefreshComparisonTab: {
                        firstTab.refresh()
                        page.tellComparedSuspensions()
                    }
                }

                ChartToolButton {
                    id: alignmentToggle
                    objectName: "compAlignmentToggle"
                    Layout.fillHeight: true
                    Layout.preferredWidth: UiSettings.unitHeight
                    btnIcon: "drag_run"
                    text: "<i>" + qsTr("Runs alignment") + "</i><br>"
                          + qsTr("This options is used to make a custom alignment of the second run over the first one.")
                    checkable: true
                    checked: UiLogic.compDragRunChecked
                    onToggled: {
                        UiLogic.compDragRunChecked = checked
                        checked = Qt.binding(function () { return UiLogic.compDragRunChecked })
                    }
                    Component.onCompleted: {
                        btnTooltip.contentItem.textFormat = Text.RichText
                        btnTooltip.width = Qt.binding(function () { return UiSettings.screenWidth / 4 })
                    }
                }

                C_TabBar {
                    id: tabBar
                    objectName: "compTabBar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // The tabs share the whole bar: a long title gets what the short ones leave.
                    contentWidth: availableWidth

                    Repeater {
                        model: page.tabTable.length

                        C_TabButton {
                            objectName: "compTab" + (index + 1)
                            height: tabBar.height
                            text: page.tabTable[index].title
                            enabled: page.tabTable[index].enabled()
                        }
                    }
                }
            }

            StackLayout {
                id: tabStack
                objectName: "compTabStack"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: tabBar.currentIndex

                onCurrentIndexChanged: {
                    if (page.visible)
                        UiLogic.mapAltPanelVisible = currentIndex === page.summaryTab ? jolSummary.syncSelec : true
                }

                ComparisonView {
                    id: firstTab
                }

                // Tabs 2 to 9, each its sub-folder's document, loaded while it is shown.
                Repeater {
                    model: page.summaryTab - 1

                    Loader {
                        readonly property var entry: page.tabTable[index + 1]

                        objectName: "compTabPage" + (index + 2)
                        active: tabStack.currentIndex === index + 1
                        sourceComponent: entry.document === "" ? placeholder
                                                               : Qt.createComponent(Qt.resolvedUrl(entry.document))
                    }
                }

                Summary {
                    id: summary
                    isCompView: true
                }
            }
        }

        Component {
            id: placeholder
            PlaceholderContent {
                viewName: page.tabTable[tabStack.currentIndex].title
            }
        }

        LoadingPanel {
            id: loadingPanel
            objectName: "compLoadingPanel"
            message: qsTr("Reading comparison run data")
        }
    }
}
