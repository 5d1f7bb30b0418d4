import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Custom"

// Peak velocity against stroke length, with the balance of the rear fits against the front
// ones printed beside the rear lines.
BalanceChart {
    id: root

    objectName: "dynamicBalanceChart"
    xFamily: "SuspCompressReboundLengthAbs"
    syncFlagName: "dynBalanceSyncSelec"
    xLabel: (CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension stroke Length")
                                                                           : qsTr("Wheel stroke length"))
                  + " " + unitText
    infoText: qsTr("The dynamic balance chart relates the top velocity of the shaft occured during a compression") + "<br>"
              + qsTr("or rebound event. The top side of chart is referred to the compression, while the bottm one is reffered to the rebound.") + "<br>"
              + qsTr("A balanced bike it's generally characterized by parallel best fit lines.")

    readonly property bool labelsShown: UiLogic.dynamicBalanceSusp1Checked || UiLogic.dynamicBalanceSusp2Checked

    // The height of a rear line at the chart's right end, 0 while it is not finite.
    function labelHeight(line) {
        var rows = line.bestFitModel.rows
        return rows.length > 1 ? Math.trunc(finite(rows[1].y)) : 0
    }

    // One label per half and run. Beside a second run the labels name their run, in its
    // colour, run 1's above its rear lines and run 2's below, each pair shown while both of
    // its run's lines are switched on; a label moves clear of the ones placed before it
    // (clearOf) where the lines lie so close that they would cover each other.
    component BalanceLabel: BestFitLineChartLabel {
        property int run: 1
        property bool upper: true
        property var clearOf: []
        readonly property bool compared: root.runData2 !== null
        readonly property real placedY: plotArea.y + positionInPlot(axis.axisMin, axis.axisMax, plotArea.height)

        y: {
            var y = placedY
            // Twice over: a move clear of one label may land on another.
            for (var pass = 0; pass < 2; ++pass) {
                for (var i = 0; i < clearOf.length; ++i) {
                    var other = clearOf[i]
                    if (!other || !other.visible || y >= other.y + other.height || y + height <= other.y)
                        continue
                    var below = other.y + other.height + 1
                    y = below + height <= plotArea.y + plotArea.height ? below : Math.max(plotArea.y, other.y - height - 1)
                }
            }
            return y
        }

        labelInTopSide: compared ? run === 1 : upper
        xCoord: root.labelHeight(run === 1 ? (upper ? root.fitTop2 : root.fitBottom2)
                                           : (upper ? root.r2FitTop2 : root.r2FitBottom2))
        text: qsTr("Rear") + (compared ? " " + run : "") + "\n"
              + root.balanceText(run === 1 ? (upper ? root.comprBalanceTop : root.comprBalanceBottom)
                                           : (upper ? root.comprBalanceTop2 : root.comprBalanceBottom2))
        color: !compared ? Palette.foreground : run === 1 ? Palette.run1 : Palette.run2
        chartVisible: compared ? root.suspShown(run, 1) && root.suspShown(run, 2) : run === 1 && root.labelsShown
    }

    BalanceLabel { id: topLabel1; objectName: "balanceTopLabel"; run: 1; upper: true }
    BalanceLabel { id: bottomLabel1; objectName: "balanceBottomLabel"; run: 1; upper: false; clearOf: [topLabel1] }
    BalanceLabel { id: topLabel2; objectName: "balanceTopLabel2"; run: 2; upper: true; clearOf: [topLabel1, bottomLabel1] }
    BalanceLabel {
        objectName: "balanceBottomLabel2"
        run: 2
        upper: false
        clearOf: [bottomLabel1, topLabel1, topLabel2]
    }
}
