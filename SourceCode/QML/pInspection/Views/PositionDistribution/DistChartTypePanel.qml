import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// The "Chart type" panel: two series kinds, each a radio button with its icon, bound to one
// integer of the view state (`flag` of UiLogic).
TitledPanel {
    id: panel

    property string flag
    // Each choice: { text, icon, type }.
    property var choices: [
        { "text": qsTr("Area"), "icon": "area_chart", "type": JolChartItem.AreaSeries },
        { "text": qsTr("Lines"), "icon": "lines_chart", "type": JolChartItem.LineSeries }
    ]

    objectName: flag + "Panel"
    title: qsTr("Chart type")

    contentItem: Column {
        Repeater {
            model: panel.choices
            C_RadioButtonCircleIcon {
                objectName: panel.flag + "_" + modelData.icon
                height: Math.max(0.7 * UiSettings.unitHeight, 25)
                text: modelData.text
                btnIcon: modelData.icon
                checked: UiLogic[panel.flag] === modelData.type
                onToggled: {
                    UiLogic[panel.flag] = modelData.type
                    checked = Qt.binding(function () { return UiLogic[panel.flag] === modelData.type })
                }
            }
        }
    }
}
