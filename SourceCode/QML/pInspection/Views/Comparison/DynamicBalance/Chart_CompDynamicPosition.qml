import QtQuick 2.15
import JolTypes 1.0
import "../../DynamicBalance"

// Both runs' peak velocities against the position where they occurred, with each run's fits.
Chart_DynamicPosition {
    objectName: "compDynamicPositionChart"
    runData2: jolComparRun
    flagPrefix: "compR1DynamicBalanceSusp"
    flagPrefix2: "compR2DynamicBalanceSusp"
    ownStrokeCount: true
    viewModel: JolSM.compView
}
