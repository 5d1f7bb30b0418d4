import QtQml 2.15
import JolTypes 1.0

// A chart of this tab recomputes and repaints when the comparison run's model announces new
// numbers, while the chart is enabled.
Connections {
    property QtObject owner: null

    target: owner && owner.enabled ? jolModel2 : null
    function onLayoutChanged() { owner.renderJolChart() }
}
