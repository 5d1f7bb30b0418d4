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

    BestFitLineChartLabel {
        objectName: "balanceTopLabel"
        labelInTopSide: true
        xCoord: root.labelHeight(root.fitTop2)
        text: qsTr("Rear") + "\n" + root.balanceText(root.comprBalanceTop)
        chartVisible: root.labelsShown
    }

    BestFitLineChartLabel {
        objectName: "balanceBottomLabel"
        labelInTopSide: false
        xCoord: root.labelHeight(root.fitBottom2)
        text: qsTr("Rear") + "\n" + root.balanceText(root.comprBalanceBottom)
        chartVisible: root.labelsShown
    }
}
