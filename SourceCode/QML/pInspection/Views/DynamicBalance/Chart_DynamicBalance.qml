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
    // its run's lines are switched on; run 2's moves clear of run 1's (clearOf) where the
    // lines lie so close that the two would cover each other.
    component BalanceLabel: BestFitLineChartLabel {
        property int run: 1
        property bool upper: true
        property Item clearOf: null
        readonly property bool compared: root.runData2 !== null
        readonly property real placedY: plotArea.y + positionInPlot(axis.axisMin, axis.axisMax, plotArea.height)

        y: {
            var other = clearOf
            if (!other || !other.visible || placedY >= other.y + other.height || placedY + height <= other.y)
                return placedY
            var below = other.y + other.height + 1
            return below + height <= plotArea.y + plotArea.height ? below : Math.max(plotArea.y, other.y - height - 1)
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
    BalanceLabel { id: bottomLabel1; objectName: "balanceBottomLabel"; run: 1; upper: false }
    BalanceLabel { objectName: "balanceTopLabel2"; run: 2; upper: true; clearOf: topLabel1 }
    BalanceLabel { objectName: "balanceBottomLabel2"; run: 2; upper: false; clearOf: bottomLabel1 }
}
