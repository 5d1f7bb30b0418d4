import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../CustomControls/Advanced"
import "../../CustomControls/Basics"
import "../../CustomControls/Containers"
import "Controls"
import "MoreOptionsItems"

// The left column of the inspection page: device, runs, run controls, run data, one button
// per analysis view and the settings. Collapsed, it is a strip of icons.
C_LeftMenuBarContainer {
    id: sideBar

    readonly property int openedWidth: UiSettings.leftBarOpenedWidth
    readonly property int closedWidth: UiSettings.unitHeight
    readonly property int sideBarWidth: UiSettings.leftBarCollapsed ? closedWidth : openedWidth
    readonly property bool deviceBtnHovered: deviceItem.hovered
    property alias viewButtons: viewButtonsRepeater
    property alias runsBrowserItem: runsBrowserItem
    property alias runControls: runControls
    property alias moreOptionsItem: moreOptionsItem
    property alias flickable: barFlickable
    property alias scrollBar: barScrollBar

    // The buttons of the analysis views, in their order on the bar.
    readonly property var viewEntries: [
        { label: qsTr("Stack view"), icon: "stack_charts", view: JolViews.StackView, key: "StackView" },
        { label: qsTranslate("", "Suspension"), icon: "suspension", view: JolViews.SuspensionView, key: "SuspensionView" },
        { label: qsTr("Position distrib"), icon: "position_distrib", view: JolViews.PositionDistView, key: "PositionDistView" },
        { label: qsTr("Velocity distrib"), icon: "velocity_distrib", view: JolViews.VelocityDistView, key: "VelocityDistView" },
        { label: qsTr("Dynamic balance"), icon: "dynamic_balance", view: JolViews.DynamicBalanceView, key: "DynamicBalanceView" },
        { label: qsTr("Position vs velocity"), icon: "pos_vs_velo", view: JolViews.PosVsVeloView, key: "PosVsVeloView" },
        { label: qsTr("Stroke length"), icon: "stroke_length", view: JolViews.StrokeLengthView, key: "StrokeLengthView" },
        { label: qsTr("IMU distrib"), tooltip: qsTr("IMU distribution"), icon: "imu_distrib", view: JolViews.ImuDistView, key: "ImuDistView" },
        { label: qsTr("Incremental charts"), icon: "incremental_charts", view: JolViews.IncremChartsView, key: "IncrementalChartsView" },
        { label: qsTr("IMU charts"), icon: "3d_axis", view: JolViews.ImuChartsView, key: "ImuChartsView" },
        { label: qsTr("Brakes | speed distrib"), icon: "brake", view: JolViews.BrakesSpeedDistView, key: "BrakesSpeedDistView" },
        { label: qsTr("Frequency analysis"), icon: "frequency_analysis", view: JolViews.FrequencyAnalysisView, key: "FrequencyAnalysisView" },
        { label: qsTr("Accelerometer distrib"), icon: "accelerometer_distrib", view: JolViews.AccelerometerDistView, key: "AccelerometerDistView" },
        { label: qsTranslate("", "Summary"), icon: "summary", view: JolViews.SummaryView, key: "SummaryView" },
        { label: qsTranslate("", "Comparison"), icon: "comparison", view: JolViews.ComparisonView, key: "ComparisonView" },
        { label: qsTr("Auto tuning"), icon: "auto_tune", view: JolViews.AutoTuningView, key: "AutoTuningView" },
        { label: qsTranslate("", "Notes"), icon: "notes", view: JolViews.NotesView, key: "NotesView" },
        { label: qsTr("Pressure distrib"), icon: "position_distrib", view: JolViews.PressureDistView, key: "PressureDistView" }
    ]

    readonly property bool anyExternalAccelerometer:
        ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3
        || ChartsVisibMgr.extAcc100g4 || ChartsVisibMgr.extAcc100g5 || ChartsVisibMgr.extAcc100g6
        || ChartsVisibMgr.extAcc100g7 || ChartsVisibMgr.extAcc100g8 || ChartsVisibMgr.extAcc200g1
        || ChartsVisibMgr.extAcc200g2 || ChartsVisibMgr.extAcc200g3 || ChartsVisibMgr.extAcc200g4
        || ChartsVisibMgr.extAcc200g5 || ChartsVisibMgr.extAcc200g6 || ChartsVisibMgr.extAcc200g7
        || ChartsVisibMgr.extAcc200g8

    readonly property bool anySuspension: ChartsVisibMgr.susp1 || ChartsVisibMgr.susp2 || ChartsVisibMgr.susp3
                                          || ChartsVisibMgr.susp4
    readonly property bool anyBrake: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 || ChartsVisibMgr.brake3
                                     || ChartsVisibMgr.brake4
    readonly property bool anySpeed: ChartsVisibMgr.speed1 || ChartsVisibMgr.speed2 || ChartsVisibMgr.speed3
                                     || ChartsVisibMgr.speed4 || ChartsVisibMgr.internalGPS

    // Whether the run carries what a view shows: a view of suspension travel needs a
    // suspension, the external accelerometers' view one of them, the brakes and speed view a
    // brake or a speed. The others show what every run has.
    function runCarries(view) {
        switch (view) {
        case JolViews.SuspensionView:
        case JolViews.PositionDistView:
        case JolViews.VelocityDistView:
        case JolViews.DynamicBalanceView:
        case JolViews.PosVsVeloView:
        case JolViews.StrokeLengthView:
        case JolViews.AutoTuningView:
        case JolViews.FrequencyAnalysisView:
            return anySuspension
        case JolViews.IncremChartsView:
            return anySuspension || ChartsVisibMgr.internalImu
        case JolViews.ImuDistView:
        case JolViews.ImuChartsView:
            return ChartsVisibMgr.internalImu
        case JolViews.BrakesSpeedDistView:
            return anyBrake || anySpeed
        case JolViews.AccelerometerDistView:
            return anyExternalAccelerometer
        }
        return true
    }

    function viewButton(view) {
        for (var i = 0; i < viewButtonsRepeater.count; ++i) {
            var button = viewButtonsRepeater.itemAt(i)
            if (button && button.jolView === view)
                return button
        }
        return null
    }

    function featureFlag(key, member) {
        var entry = FeatureMgr.views[key]
        return entry !== undefined && entry[member] === true
    }

    // Travel settings re-render every chart, whatever changed them.
    Connections {
        target: CppUiLogic
        function onSuspTravelTypeChanged() { globalUpdateCharts("suspension") }
        function onSuspTravelUnitChanged() { globalUpdateCharts("travel") }
        // Another unit offers other views: back to the stack view.
        function onDeviceTypeChanged() {
            var button = sideBar.viewButton(JolViews.StackView)
            if (button)
                button.checked = true
        }
    }

    ButtonGroup {
        id: viewsGroup
        exclusive: true
    }

    Column {
        id: barColumn
        anchors.fill: parent
        spacing: 5

        SideBarItem {
            id: collapseItem
            width: parent.width
            text: UiSettings.appName
            btnIcon: "close_menu"
            onClicked: UiSettings.leftBarCollapsed = !UiSettings.leftBarCollapsed

            Image {
                anchors.right: parent.right
                anchors.rightMargin: UiSettings.spacing
                anchors.verticalCenter: parent.verticalCenter
                visible: !UiSettings.leftBarCollapsed
                height: 0.8 * parent.height
                width: height
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/Resources/AppIcon/logo.svg"
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Palette.grey
        }

        Flickable {
            id: barFlickable
            width: parent.width
            height: parent.height - collapseItem.height - settingsItem.height - 2 * separatorHeight - 4 * barColumn.spacing
            readonly property int separatorHeight: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: itemsColumn.height
            // On a low window the view buttons lie below the fold: a scroll bar that stays
            // shown says so, and the entries leave room for it.
            readonly property bool scrolls: contentHeight > height

            ScrollBar.vertical: ScrollBar {
                id: barScrollBar
                policy: barFlickable.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                padding: 1
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: width / 2
                    color: barScrollBar.pressed ? Palette.accent : Palette.foreground
                    opacity: barScrollBar.pressed || barScrollBar.hovered ? 0.9 : 0.5
                }
            }

            Column {
                id: itemsColumn
                width: parent.width - (barFlickable.scrolls ? barScrollBar.width + 2 : 0)
                spacing: 5

                SideBarItem {
                    id: deviceItem
                    width: parent.width
                    text: qsTr("Device")
                    btnIcon: "cast"
                    onClicked: deviceWindow.show()
                }

                Row {
                    readonly property QtObject connMgr: Jol.device.connMgr
                    visible: connMgr !== null && connMgr.isDownloading === true
                    width: parent.width
                    height: sideBar.closedWidth / 2
                    spacing: UiSettings.spacing

                    ColouredImage {
                        visible: !UiSettings.leftBarCollapsed
                        width: parent.height
                        height: parent.height
                        source: toSvg("download")
                    }
                    ProgressBar {
                        width: parent.width - (UiSettings.leftBarCollapsed ? 0 : parent.height + parent.spacing)
                        anchors.verticalCenter: parent.verticalCenter
                        from: 0
                        to: 100
                        value: parent.connMgr && parent.connMgr.downloadProgress !== undefined
                               ? parent.connMgr.downloadProgress : 0
                    }
                }

                RunsBrowserBarItem {
                    id: runsBrowserItem
                    maxBrowserHeight: Math.max(2 * sideBar.closedWidth, barFlickable.height / 3)
                }

                RunControls {
                    id: runControls
                    width: parent.width
                }

                MoreOptionsBarItem {
                    id: moreOptionsItem
                    width: parent.width
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Palette.grey
                }

                Repeater {
                    id: viewButtonsRepeater
                    model: sideBar.viewEntries

                    CheckableSideBarItem {
                        width: itemsColumn.width
                        objectName: "viewButton_" + modelData.key
                        text: modelData.label
                        collapsedTooltipText: modelData.tooltip !== undefined ? modelData.tooltip : modelData.label
                        tooltipTxt: collapsedTooltipText
                        btnIcon: modelData.icon
                        jolView: modelData.view
                        group: viewsGroup
                        enabled: sideBar.featureFlag(modelData.key, "enabled")
                        // Offered: the unit's features have the view and the run carries what it shows.
                        readonly property bool offered: sideBar.featureFlag(modelData.key, "visible")
                                                        && sideBar.runCarries(modelData.view)
                        visible: offered
                        onViewChanged: JolSM.switchView(view)
                        // A run that does not carry what the view on screen shows brings the user
                        // back to the stack view.
                        onOfferedChanged: {
                            if (!offered && checked) {
                                var stack = sideBar.viewButton(JolViews.StackView)
                                if (stack)
                                    stack.checked = true
                            }
                        }
                        // The stack view is the page shown first.
                        Component.onCompleted: checked = (jolView === JolViews.StackView)
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Palette.grey
        }

        SideBarItem {
            id: settingsItem
            width: parent.width
            text: qsTranslate("", "Settings")
            btnIcon: "settings"
            onClicked: settingsWindow.show()
        }
    }
}
