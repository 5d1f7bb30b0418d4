import QtQml 2.15
import JolTypes 1.0

// The hide-zero cycle of a comparison chart: one configuration under the chart's name, in which
// each run's model recomputes its distributions with that distribution's flag set or cleared
// (argument `position`, 1 to 7) and every other flag kept (2). The comparison run's model takes
// part while it is open, or always with `bothAlways`.
QtObject {
    property string configurationName
    property int position: 1
    property bool bothAlways: false
    // The main run's model, then the comparison run's.
    property var models: [jolModel, jolModel2]

    function run(on) {
        var a = [2, 2, 2, 2, 2, 2, 2]
        a[position - 1] = on ? 1 : 0
        JolSM.configurationName = configurationName
        JolSM.startConfiguration()
        for (var i = 0; i < models.length; ++i) {
            if (i > 0 && !bothAlways && !jolComparRun.isOpen)
                continue
            models[i].updatePositionDistribution(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
            models[i].updatePositionDistributionRange()
        }
        JolSM.endConfiguration()
    }
}
