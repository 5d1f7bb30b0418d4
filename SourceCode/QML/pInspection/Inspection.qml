import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../Config/Controllers"
import "../CustomControls/Advanced"
import "../CustomControls/Custom"
import "../DeviceWindow"
import "../SettingsWindow"
import "Dialogs/SelectionPreview"
import "Popups"
import "SideBar"
import "SideBar/Controls"
import "SideBar/MoreOptionsItems"
import "Views/AccelerometerDistribution"
import "Views/AutoTuning"
import "Views/BrakesSpeedDistribution"
import "Views/Comparison"
import "Views/DynamicBalance"
import "Views/FrequencyAnalysis"
import "Views/ImuCharts"
import "Views/ImuDistribution"
import "Views/IncrementalCharts"
import "Views/StackView"
import "Views/Map_Altitude"
import "Views/Notes"
import "Views/PositionDistribution"
import "Views/PositionVsVelocity"
import "Views/PressureDistribution"
import "Views/StrokeLength"
import "Views/Summary"
import "Views/Suspension"
import "Views/VelocityDistribution"

// The working surface: the side bar, the map and altitude panel above the stack of analysis
// views, and the pop-ups and windows on top. Its short names for the model objects are what
// every view document uses.
Rectangle {
    id: inspectionPage

    readonly property QtObject jolExportReport: Jol.run.exportReport
    readonly property QtObject jolLeverage: Jol.run.leverage
    readonly property QtObject jolComparison: Jol.run.comparison
    readonly property QtObject jolLapFinder: Jol.run.lapFinder
    readonly property QtObject jolAutoTune: Jol.run.autoTune
    readonly property QtObject jolExportRun: Jol.run.exportRun
    readonly property QtObject jolModel: Jol.run.mainData.model
    readonly property QtObject jolModel2: Jol.run.comparData.model
    readonly property QtObject jolMapChars: Jol.run.mapCharacteristics
    readonly property QtObject jolMainRun: Jol.run.mainData
    readonly property QtObject jolComparRun: Jol.run.comparData
    readonly property QtObject jolNotes: Jol.run.mainData.notes
    readonly property QtObject jolNotesData: Jol.run.mainData.notes.notesData
    readonly property QtObject jolHeaderData: Jol.run.mainData.header.headerData
    readonly property QtObject jolSummary: Jol.run.mainData.summary
    readonly property QtObject jolSummary2: Jol.run.comparData.summary
    readonly property QtObject jolSummaryData: Jol.run.mainData.summary.summaryData
    readonly property QtObject jolSummaryData2: Jol.run.comparData.summary.summaryData

    // The page of each view, indexed by its JolViews value.
    readonly property var viewPages: [stackViewPage, suspensionPage, positionDistPage, velocityDistPage,
        dynamicBalancePage, strokeLengthPage, imuDistPage, accelerometerDistPage, brakesSpeedDistPage,
        posVsVeloPage, incremChartsPage, imuChartsPage, summaryPage, comparisonPage, autoTuningPage,
        notesPage, pressureDistPage, frequencyAnalysisPage]
    property alias viewStack: viewStack
    property alias messageDialog: messageDialog
    property alias loadingPanel: loadingPanel
    property alias runsFileBrowserPopup: runsFileBrowserPopup

    objectName: "inspectionPage"
    color: Palette.background

    // The runs browser's folder follows the runs root folder as a proper file address, so a
    // folder whose name holds spaces, "#" or "%" is shown as it is.
    Component.onCompleted: UiSettings.runsBrowserPath = Qt.binding(function () {
        return JolSettings.localPathToUrl(JolSettings.defaultRunsRootPath).toString()
    })

    // Renders every chart afresh with the given configuration name, after the models have
    // recomputed their statistics over the current selection. The figures are tasks of each
    // run: the charts render at once and again, under the same name, once they are in.
    function globalUpdateCharts(configurationName) {
        if (!jolMainRun.isOpen)
            return
        JolSM.configurationName = configurationName
        JolSM.startConfiguration()
        // The whole-run distributions first: a later request would make the selection's
        // figures, asked meanwhile, be asked again.
        jolModel.updatePositionDistribution()
        if (jolComparRun.isOpen)
            jolModel2.updatePositionDistribution()
        SelecMgr.updateConfigurationFigures()
        JolSM.endConfiguration()
    }

    // Whether the map and altitude panel is expanded on a view.
    function mapAltPanelShownFor(view) {
        switch (view) {
        case JolViews.SummaryView: return jolSummary.syncSelec
        case JolViews.AutoTuningView: return jolAutoTune.syncSelec
        case JolViews.NotesView:
        case JolViews.PressureDistView: return false
        }
        return true
    }

    function showView(view) {
        var page = viewPages[view]
        if (!page)
            return
        UiLogic.currentView = view
        if (viewStack.currentItem !== page)
            viewStack.replace(viewStack.currentItem, page)
        UiLogic.mapAltPanelVisible = mapAltPanelShownFor(view)
    }

    Connections {
        target: JolSM
        function onInject(view) { inspectionPage.showView(view) }
    }

    RowLayout {
        id: mainRow
        anchors.fill: parent
        anchors.margins: UiSettings.spacing
        spacing: UiSettings.spacing

        LeftSideBar {
            id: sideBar
            objectName: "sideBar"
            Layout.preferredWidth: sideBar.sideBarWidth
            Layout.fillHeight: true
        }

        SplitView {
            id: splitView
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Vertical

            handle: Item {
                id: handleItem
                implicitHeight: 20

                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width - 40
                    height: 2
                    color: handleItem.SplitHandle.pressed ? Palette.accent
                         : handleItem.SplitHandle.hovered ? Palette.grey : Palette.secondBackground
                }
            }

            Rectangle {
                id: upperPane
                SplitView.preferredHeight: 0.3 * inspectionPage.height
                SplitView.minimumHeight: UiLogic.mapAltPanelVisible ? 0.2 * inspectionPage.height : UiSettings.unitHeight
                SplitView.maximumHeight: UiLogic.mapAltPanelVisible ? 0.5 * inspectionPage.height : UiSettings.unitHeight
                color: Palette.secondBackground
                radius: UiSettings.radiusH

                Map_Altitude {
                    id: map_altitude
                    anchors.fill: parent
                    anchors.margins: UiSettings.spacing
                }
            }

            Rectangle {
                id: lowerPane
                SplitView.fillHeight: true
                color: Palette.secondBackground
                radius: UiSettings.radiusH
                clip: true

                StackView {
                    id: viewStack
                    anchors.fill: parent
                    anchors.margins: UiSettings.spacing
                    initialItem: stackViewPage

                    replaceEnter: Transition {
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
                    }
                    replaceExit: Transition {
                        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
                    }
                }
            }
        }
    }

    // The split handle's button sits in the middle of the handle, above both panes.
    RoundButton {
        id: mapAltToggle
        width: Math.max(UiSettings.unitHeight / 2, 20)
        height: width
        x: mainRow.x + splitView.x + (splitView.width - width) / 2
        y: mainRow.y + splitView.y + upperPane.height + (20 - height) / 2
        padding: 0
        onClicked: UiLogic.mapAltPanelVisible = !UiLogic.mapAltPanelVisible

        background: Rectangle {
            radius: width / 2
            color: Palette.accent
        }
        contentItem: ColouredImage {
            source: toSvg("expand_more")
            color: Palette.background
            rotation: UiLogic.mapAltPanelVisible ? 180 : 0
        }
    }

    // The view pages, created once with the page; the stack view shows one at a time.
    Item {
        id: pageHolder
        visible: false

        JolStackView { id: stackViewPage }
        Suspension { id: suspensionPage }
        PositionDistribution { id: positionDistPage }
        VelocityDistribution { id: velocityDistPage }
        DynamicBalance { id: dynamicBalancePage }
        StrokeLength { id: strokeLengthPage }
        ImuDistribution { id: imuDistPage }
        AccelerometerDistribution { id: accelerometerDistPage }
        BrakesSpeedDistribution { id: brakesSpeedDistPage }
        PositionVsVelocity { id: posVsVeloPage }
        IncrementalCharts { id: incremChartsPage }
        ImuCharts { id: imuChartsPage }
        Summary { id: summaryPage }
        Comparison { id: comparisonPage }
        AutoTuning { id: autoTuningPage }
        Notes { id: notesPage }
        PressureDistribution { id: pressureDistPage }
        FrequencyAnalysis { id: frequencyAnalysisPage }
    }

    LoadingPanel {
        id: loadingPanel
        message: qsTr("Reading run data")
    }

    Connections {
        target: jolMainRun.controller
        function onStartLoadingFile() { loadingPanel.show() }
        // The reader has given runPath back to the run on screen (none when none was open).
        function onStoppedLoading() { loadingPanel.hide() }
    }

    SideBarPopup {
        id: runsFileBrowserPopup
        width: 0.2 * UiSettings.screenWidth
        height: UiSettings.screenHeight / 3

        RunsFileBrowser {
            id: popupRunsBrowser
            anchors.fill: parent
            headerNeeded: true
            visible: UiSettings.leftBarCollapsed && runsFileBrowserPopup.opened
        }
    }

    SideBarPopup {
        id: moreOptionsPopup
        width: 0.2 * UiSettings.screenWidth
        height: moreOptionsPanel.height

        MoreOptionsPanel {
            id: moreOptionsPanel
            width: parent.width
            externalPanel: true
            opened: moreOptionsPopup.opened
        }
    }

    Popup_Leverage { id: popup_leverage }
    Popup_LapManager { id: popup_lapMgr }
    Popup_SpringCalculator { id: popup_springCalc }
    Popup_MissingNotes { id: popup_missingNotes }
    Popup_ReportSettings { id: popup_reportSettings }
    Dialog_SelectionPreview { id: dialog_selecPreview }

    DeviceStatusPanel {
        id: deviceStatusPanel
        hovered: sideBar.deviceBtnHovered
    }
    DeviceWindow { id: deviceWindow }
    SettingsWindow {
        id: settingsWindow
        objectName: "settingsWindow"
    }

    // Messages that come while one is shown wait for it to be closed, then show in the order
    // they came: none replaces another.
    property var pendingMessages: []

    function showMessage(message, icon) {
        messageDialog.text = message
        messageDialog.icon = icon
        messageDialog.open()
    }

    MessageBox {
        id: messageDialog
        onClosed: {
            if (inspectionPage.pendingMessages.length === 0)
                return
            var next = inspectionPage.pendingMessages.shift()
            inspectionPage.showMessage(next.text, next.icon)
        }
    }

    Connections {
        target: Jol
        function onShowMessageDialog(message, icon) {
            if (messageDialog.visible || inspectionPage.pendingMessages.length > 0)
                inspectionPage.pendingMessages.push({ text: message, icon: icon })
            else
                inspectionPage.showMessage(message, icon)
        }
    }

    TopMenuBarManager {}
}
