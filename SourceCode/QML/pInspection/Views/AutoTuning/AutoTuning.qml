import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "Controls"
import "../../../CustomControls/Basics"
import "../../../CustomControls/Advanced"
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"

// The tuning advice: the advisor's settings in the legend, and its twelve grades as one bar
// per adjustment of the fork and of the shock. While the view is shown the advice, and every
// view that follows the travel type, uses the wheel series.
ViewContainer {
    id: autoTuningView

    // The travel type that was active before the view was shown.
    property int lastSuspWheelConfig: 0
    property bool _travelTypeSaved: false

    readonly property var rows: [
        { title: qsTr("Dynamic SAG"), icon: "tuning_dynamic_sag",
          left: qsTr("Reduce air/spring"), right: qsTr("Increase air/spring") },
        { title: qsTr("Bottom-out"), icon: "tuning_bottom_out",
          left: qsTr("Reduce resistance"), right: qsTr("Increase resistance") },
        { title: qsTr("Compression HIGH speed"), icon: "tuning_HSC",
          left: qsTr("Reduce damping"), right: qsTr("Increase damping") },
        { title: qsTr("Compression LOW speed"), icon: "tuning_LSC",
          left: qsTr("Reduce damping"), right: qsTr("Increase damping") },
        { title: qsTr("Rebound HIGH speed"), icon: "tuning_HSR",
          left: qsTr("Increase speed"), right: qsTr("Reduce speed") },
        { title: qsTr("Rebound LOW speed"), icon: "tuning_LSR",
          left: qsTr("Increase speed"), right: qsTr("Reduce speed") }
    ]

    objectName: "autoTuningView"

    // A list of exclusive choices bound to one setting of the advisor.
    component TuningChoices: Column {
        id: choiceColumn

        property var choices: []
        property int current: 0
        signal chosen(int value)

        width: parent ? parent.width : 0

        Repeater {
            model: choiceColumn.choices

            C_RadioButton {
                objectName: modelData.name
                height: Math.max(0.7 * UiSettings.unitHeight, 25)
                text: modelData.text
                // Not toggled by a click: the advisor's value alone decides what is checked.
                checkable: false
                checked: choiceColumn.current === modelData.value
                onClicked: choiceColumn.chosen(modelData.value)
            }
        }
    }


    // The page is the size of the view; the legend and the bars scroll on their own.
    flickable.contentWidth: autoTuningView.width
    flickable.contentHeight: autoTuningView.height
    flickable.interactive: false

    onVisibleChanged: {
        if (visible) {
            lastSuspWheelConfig = CppUiLogic.suspTravelType
            _travelTypeSaved = true
            CppUiLogic.suspTravelType = SuspTravelType.Wheel
        } else if (_travelTypeSaved) {
            _travelTypeSaved = false
            CppUiLogic.suspTravelType = lastSuspWheelConfig
        }
    }

    Connections {
        target: CppUiLogic
        function onRunTypeChanged() {
            jolAutoTune.discipline = CppUiLogic.runType === UiLogic._MX ? Discipline.Motocross : Discipline.Gravity
        }
    }

    Connections {
        target: JolSM.autoTuneView
        function onUpdateCharts(name) { jolAutoTune.updateCalcs() }
    }

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            id: legend
            objectName: "autoTuningLegend"
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 180)

            TitledPanel {
                title: qsTr("JOL Mode")
                contentItem: C_Text {
                    objectName: "tuningRunType"
                    height: UiSettings.unitHeight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: CppUiLogic.runType
                    fontSize: 16
                }
            }

            TitledPanel {
                title: qsTr("Discipline")
                contentItem: Item {
                    height: CppUiLogic.runType === UiLogic._MX ? mxColumn.height : bikeColumn.height

                    TuningChoices {
                        id: bikeColumn
                        visible: CppUiLogic.runType !== UiLogic._MX
                        choices: [
                            { text: qsTr("Gravity"), value: Discipline.Gravity, name: "tuningGravity" },
                            { text: qsTr("Cross country"), value: Discipline.CrossCountry, name: "tuningCrossCountry" }
                        ]
                        current: jolAutoTune.discipline
                        onChosen: jolAutoTune.discipline = value
                    }
                    TuningChoices {
                        id: mxColumn
                        visible: CppUiLogic.runType === UiLogic._MX
                        choices: [
                            { text: qsTr("Motocross"), value: Discipline.Motocross, name: "tuningMotocross" },
                            { text: qsTr("Enduro"), value: Discipline.Enduro, name: "tuningEnduro" }
                        ]
                        current: jolAutoTune.discipline
                        onChosen: jolAutoTune.discipline = value
                    }
                }
            }

            TitledPanel {
                title: qsTr("Rider level")
                contentItem: TuningChoices {
                    choices: [
                        { text: qsTr("Beginner"), value: RiderLevel.Beginner, name: "tuningBeginner" },
                        { text: qsTr("Intermediate"), value: RiderLevel.Intermediate, name: "tuningIntermediate" },
                        { text: qsTr("Advanced"), value: RiderLevel.Advanced, name: "tuningAdvanced" }
                    ]
                    current: jolAutoTune.riderLevel
                    onChosen: jolAutoTune.riderLevel = value
                }
            }

            TitledPanel {
                title: qsTr("Terrain")
                contentItem: TuningChoices {
                    choices: [
                        { text: qsTr("Smooth"), value: Terrain.Smooth, name: "tuningSmooth" },
                        { text: qsTr("Rough"), value: Terrain.Rough, name: "tuningRough" }
                    ]
                    current: jolAutoTune.terrain
                    onChosen: jolAutoTune.terrain = value
                }
            }

            TitledPanel {
                id: tunePanel
                title: qsTr("Auto tuning")
                contentItem: Item {
                    height: tuneButton.height + 2 * UiSettings.spacing

                    C_Button {
                        id: tuneButton
                        objectName: "tuneButton"
                        anchors.centerIn: parent
                        width: tunePanel.width - 10
                        height: Math.max(0.7 * UiSettings.unitHeight, 25)
                        text: qsTr("Tune")
                        onClicked: jolAutoTune.tune()
                    }
                }
            }

            TP_Separator {}

            TitledPanel {
                title: qsTr("Tuning hints")
                contentItem: Column {
                    spacing: UiSettings.spacing
                    topPadding: UiSettings.spacing

                    Repeater {
                        model: [
                            { text: qsTr("No action needed"), color: Palette.tuneOk },
                            { text: qsTr("Close to best"), color: Palette.tuneMedium },
                            { text: qsTr("Far from best"), color: Palette.tuneHigh }
                        ]
                        C_CheckButtonCircle {
                            height: Math.max(0.7 * UiSettings.unitHeight, 25)
                            text: modelData.text
                            checkedColor: modelData.color
                            checked: true
                            enabled: false
                        }
                    }

                    TP_Separator {}

                    C_Text {
                        objectName: "tuningNote"
                        width: parent.width
                        leftPadding: 10
                        rightPadding: 10
                        bottomPadding: 10
                        fontSize: 13
                        wrapMode: Text.WordWrap
                        text: qsTr("Note", "like a hint") + " : "
                              + "\n" + "- " + qsTr("Not every suspension have the same adjusters.")
                              + "\n" + "- " + qsTr("Keep into account to adapt these regulations to your specific model.")
                    }
                }
            }
        }

        C_Container {
            id: barsContainer
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Palette.secondBackground

            C_Flickable {
                id: barsFlickable
                anchors.fill: parent
                contentHeight: barsColumn.height

                Column {
                    id: barsColumn
                    x: Math.max(0, (barsFlickable.width - width) / 2)

                    Row {
                        height: Math.max(100, 0.08 * UiSettings.screenHeight)

                        Item {
                            width: 0.15 * UiSettings.screenWidth
                            height: parent.height
                        }
                        TuningTitle {
                            width: 0.25 * UiSettings.screenWidth
                            height: parent.height
                            centered: true
                            icon: "tuning_fork"
                            text: qsTr("Fork")
                        }
                        TuningTitle {
                            width: 0.25 * UiSettings.screenWidth
                            height: parent.height
                            centered: true
                            icon: "tuning_shock"
                            text: qsTr("Shock")
                        }
                    }

                    Repeater {
                        model: autoTuningView.rows

                        Column {
                            T_Separator {}

                            Row {
                                objectName: "tuningRow" + index

                                TuningTitle {
                                    objectName: "tuningTitle" + index
                                    text: modelData.title
                                    icon: modelData.icon
                                }
                                TuningBar {
                                    objectName: "tuningBar" + index + "_fork"
                                    level: jolAutoTune.valuesList[2 * index]
                                    leftLabel: modelData.left
                                    rightLabel: modelData.right
                                }
                                TuningBar {
                                    objectName: "tuningBar" + index + "_shock"
                                    level: jolAutoTune.valuesList[2 * index + 1]
                                    leftLabel: modelData.left
                                    rightLabel: modelData.right
                                }
                            }
                        }
                    }
                }
            }

            ChartToolsContainer {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: UiSettings.spacing

                ChartToolButton {
                    id: syncButton
                    objectName: "tuningSyncButton"
                    btnIcon: "synchronize"
                    text: qsTr("Synchronize selection")
                    checked: jolAutoTune.syncSelec
                    enabled: CppUiLogic.selectionFrom > 0 || CppUiLogic.selectionTo < 1 || jolAutoTune.syncSelec
                    onClicked: {
                        jolAutoTune.toggleSyncSelection()
                        if (jolAutoTune.syncSelec)
                            UiLogic.mapAltPanelVisible = true
                    }
                }
            }
        }
    }
}
