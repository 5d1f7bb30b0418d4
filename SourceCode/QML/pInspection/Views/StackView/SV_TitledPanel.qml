import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Animations"
import "../../../CustomControls/Basics"
import "../../../CustomControls/Containers"

// The figures beside a stacked chart: a title strip over two columns, the window's average and
// maximum by default. A click on a column toggles the matching marker of assignedChartItem
// (average line, maximum dot) and repaints the view; the brakes panel shows the two brakes'
// averages in their colours and takes no clicks.
C_Container {
    id: panel

    property string title
    property QtObject assignedChartItem: null
    property string leftColTitle: qsTranslate("most-used", "Avg")
    property double leftColData: 0
    property bool leftColHighlighted: assignedChartItem ? assignedChartItem.showAvgLineChart : false
    property string rightColTitle: qsTranslate("most-used", "Max")
    property double rightColData: 0
    property bool rightColHighlighted: assignedChartItem ? assignedChartItem.showMaxPointChart : false
    property bool isBreaksPanel: false
    // Written after each value (the brakes' unit); the right column's may differ (brakes of two
    // kinds).
    property string valueSuffix: ""
    property string rightValueSuffix: valueSuffix
    // A run not open has no figures: its empty series would read 0.0. Nor has a column whose
    // sensor the run lacks (a rear brake of a run with a front one only).
    property bool hasFigures: true
    property bool leftHasFigure: hasFigures
    property bool rightHasFigure: hasFigures

    readonly property string leftColText: leftHasFigure ? UiSettings.fixed(leftColData, 1) + valueSuffix : "-"
    readonly property string rightColText: rightHasFigure ? UiSettings.fixed(rightColData, 1) + rightValueSuffix : "-"

    signal leftColClicked
    signal rightColClicked

    onLeftColClicked: toggleMarker("showAvgLineChart")
    onRightColClicked: toggleMarker("showMaxPointChart")

    function toggleMarker(flag) {
        if (!assignedChartItem)
            return
        assignedChartItem[flag] = !assignedChartItem[flag]
        JolSM.currentView.configureCharts("")
        JolSM.currentView.updateCharts("")
    }

    radius: UiSettings.radiusH

    // The header strip, rounded at the top only.
    Rectangle {
        id: header
        width: panel.width
        height: 1.5 * titleText.height
        radius: panel.radius
        color: Palette.background

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(parent.radius, parent.height / 2)
            color: parent.color
        }

        C_Text {
            id: titleText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 4)
            text: panel.title
            fontSize: 16
            elide: Text.ElideRight
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Row {
            anchors.fill: parent
            anchors.margins: UiSettings.spacing
            spacing: 2 * UiSettings.spacing

            PanelColumn {
                objectName: "leftColumn"
                caption: panel.leftColTitle
                value: panel.leftColText
                highlighted: panel.leftColHighlighted
                brakeColor: Palette.brake1
                brakesPanel: panel.isBreaksPanel
                onClicked: panel.leftColClicked()
            }
            PanelColumn {
                objectName: "rightColumn"
                caption: panel.rightColTitle
                value: panel.rightColText
                highlighted: panel.rightColHighlighted
                brakeColor: Palette.brake2
                brakesPanel: panel.isBreaksPanel
                onClicked: panel.rightColClicked()
            }
        }

        // Between the column titles and the values, across both columns.
        Rectangle {
            width: body.width - 20
            height: 2
            anchors.centerIn: parent
            color: Palette.background
        }
    }

    component PanelColumn: MouseArea {
        id: column

        property string caption
        property string value
        property bool highlighted: false
        property color brakeColor
        property bool brakesPanel: false
        readonly property bool lit: !brakesPanel && (pressed || containsMouse || highlighted)
        readonly property color textColor: brakesPanel ? brakeColor : lit ? Palette.background : Palette.foreground

        width: (parent.width - parent.spacing) / 2
        height: parent.height
        enabled: !brakesPanel
        hoverEnabled: true

        Rectangle {
            anchors.fill: parent
            radius: UiSettings.radiusH
            color: column.pressed && column.lit ? Qt.darker(Palette.accent, 1.2)
                 : column.lit ? Palette.accent : Palette.contentBackground
            HoverColorAnimationBehavior on color {}
        }

        C_Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.verticalCenter
            anchors.bottomMargin: 4
            text: column.caption
            color: column.textColor
        }
        C_Text {
            objectName: "valueText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.verticalCenter
            anchors.topMargin: 4
            width: Math.min(implicitWidth, parent.width)
            text: column.value
            color: column.textColor
            fontSize: 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
