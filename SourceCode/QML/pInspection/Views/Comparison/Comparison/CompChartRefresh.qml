import QtQml 2.15
import JolTypes 1.0

// When a chart of the first tab refreshes (its window figures anew, then marked dirty) and
// repaints. The owner has `refresh(repaint)` and `chart`; an enlarged copy is left alone while
// its window is closed (it refreshes as it opens).
QtObject {
    id: refresher

    property var owner: null
    property bool enabled: true

    readonly property list<QtObject> connections: [
        Connections {
            target: JolSM.compView
            enabled: refresher.enabled
            function onConfigureCharts(name) {
                if (["suspension", "travel", "leverage", "comp_speed"].indexOf(name) >= 0)
                    refresher.owner.refresh(false)
            }
            function onApplySelection(name) { refresher.owner.refresh(false) }
            function onUpdateCharts(name) { refresher.owner.chart.updateChart() }
        },
        Connections {
            target: jolModel2
            enabled: refresher.enabled
            function onLayoutChanged() { refresher.owner.refresh(true) }
        },
        Connections {
            target: SelecMgr
            enabled: refresher.enabled
            function onNotifyCustomItems() { refresher.owner.refresh(true) }
        }
    ]
}
