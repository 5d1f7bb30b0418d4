import QtQuick 2.15
import JolTypes 1.0
import "../../DynamicBalance"

// Both runs' peak velocities against stroke length, each run's fits over its own strokes and
// its balance figures beside its rear lines.
Chart_DynamicBalance {
    objectName: "compDynamicBalanceChart"
    runData2: jolComparRun
    flagPrefix: "compR1DynamicBalanceSusp"
    flagPrefix2: "compR2DynamicBalanceSusp"
    ownStrokeCount: true
    viewModel: JolSM.compView
    configureNames: ["suspension", "travel", "leverage"]
}
