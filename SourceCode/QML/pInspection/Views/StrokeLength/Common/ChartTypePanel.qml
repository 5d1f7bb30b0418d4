import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// "Chart type": area or lines for the UiLogic property named typeFlag.
TitledPanel {
    id: panel

    property string typeFlag: ""

    title: qsTr("Chart type")

    contentItem: Column {
        spacing: 1
        topPadding: UiSettings.spacing / 2
        bottomPadding: UiSettings.spacing / 2

        C_RadioButtonCircleIcon {
            id: area
            objectName: "areaChartButton"
            text: qsTr("Area")
            btnIcon: "area_chart"
            onClicked: UiLogic[panel.typeFlag] = JolChartItem.AreaSeries

            Binding {
                target: area
                property: "checked"
                value: UiLogic[panel.typeFlag] === JolChartItem.AreaSeries
            }
        }
        C_RadioButtonCircleIcon {
            id: lines
            objectName: "linesChartButton"
            text: qsTr("Lines")
            btnIcon: "lines_chart"
            onClicked: UiLogic[panel.typeFlag] = JolChartItem.LineSeries

            Binding {
                target: lines
                property: "checked"
                value: UiLogic[panel.typeFlag] === JolChartItem.LineSeries
            }
        }
    }
}
