import QtQml 2.15
import JolTypes 1.0

// When a chart of the first tab refreshes (its window figures anew, then marked dirty) and
// repaints. The owner has `refresh(repaint)` and `chart`.
QtObject {
    id: refresher

    property var owner: null

    readonly property list<QtObject> connections: [
        Connections {
            target: JolSM.compView
            function onConfigureCharts(name) {
                if (["suspension", "travel", "leverage", "comp_speed"].indexOf(name) >= 0)
                    refresher.owner.refresh(false)
            }
            function onApplySelection(name) { refresher.owner.refresh(false) }
            function onUpdateCharts(name) { refresher.owner.chart.updateChart() }
        },
        Connections {
            target: jolModel2
            function onLayoutChanged() { refresher.owner.refresh(true) }
        },
        Connections {
            target: SelecMgr
            function onNotifyCustomItems() { refresher.owner.refresh(true) }
        }
    ]
}
