import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// "Chart type": scatter or lines for every series of a chart, kept in one UiLogic flag.
TitledPanel {
    id: panel

    // The UiLogic property holding the chart type.
    property string flag
    property bool linesFirst: false

    readonly property var choices: {
        var scatter = { text: qsTr("Scatter"), icon: "scatter_chart", value: JolChartItem.ScatteredPoints }
        var lines = { text: qsTr("Lines"), icon: "lines_chart", value: JolChartItem.LineSeries }
        return linesFirst ? [lines, scatter] : [scatter, lines]
    }

    title: qsTr("Chart type")
    contentItem: Column_TitledPanel {
        Repeater {
            model: panel.choices

            C_RadioButtonCircleIcon {
                objectName: panel.flag + "_" + modelData.icon
                height: Math.max(0.7 * UiSettings.unitHeight, 25)
                text: modelData.text
                btnIcon: modelData.icon
                checkable: false
                btnChecked: UiLogic[panel.flag] === modelData.value
                onClicked: UiLogic[panel.flag] = modelData.value
            }
        }
    }
}
