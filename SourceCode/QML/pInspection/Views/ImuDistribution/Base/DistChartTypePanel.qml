import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// "Chart type": area or lines for the series of one chart, kept in a UiLogic property named
// by typeFlag.
TitledPanel {
    id: panel

    property string typeFlag: ""

    title: qsTr("Chart type")

    contentItem: Column_TitledPanel {
        Repeater {
            model: [{ text: qsTr("Area"), icon: "area_chart", type: JolChartItem.AreaSeries },
                    { text: qsTr("Lines"), icon: "lines_chart", type: JolChartItem.LineSeries }]

            C_RadioButtonCircleIcon {
                text: modelData.text
                btnIcon: modelData.icon
                autoExclusive: false
                checkable: false
                btnChecked: UiLogic[panel.typeFlag] === modelData.type
                onClicked: UiLogic[panel.typeFlag] = modelData.type
            }
        }
    }
}
