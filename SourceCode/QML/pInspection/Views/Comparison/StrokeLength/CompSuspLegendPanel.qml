import QtQuick 2.15
import JolTypes 1.0
import "../../StrokeLength/Common"
import "../Controls"
import "../../StrokeLength/Common/SuspLabels.js" as SuspLabels

// The "Suspension" / "Wheel" legend of a comparison tab: run 1's buttons under its header,
// then run 2's in the comparison colours; suspensions 1 and 2 are named by the suspension
// count.
SuspLegendPanel {
    // The UiLogic flag prefixes of run 1 and run 2.
    property string run1Prefix: ""
    property string run2Prefix: ""
    property Component run1Header: Component { Run1Header {} }
    property Component run2Header: Component { Run2Header {} }

    namesBySuspCount: true
    // Run 2's suspensions are named by its own vehicle type.
    runs: [{ flagPrefix: run1Prefix, colourPrefix: "", header: run1Header },
           { flagPrefix: run2Prefix, colourPrefix: "comp_", header: run2Header,
             runType: jolComparRun.isOpen ? SuspLabels.runTypeOf(jolComparRun) : undefined }]
}
