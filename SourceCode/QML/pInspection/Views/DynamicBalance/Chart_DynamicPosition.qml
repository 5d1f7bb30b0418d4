import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// Peak velocity against the travel position where it occurred.
BalanceChart {
    objectName: "dynamicPositionChart"
    xFamily: "SuspPositionOfCompressReboundMaxVelocity"
    syncFlagName: "dynPositionSyncSelec"
    configureNames: ["suspension", "travel", "leverage"]
    toolsOnRight: true
    xLabel: (CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension position")
                                                                           : qsTr("Wheel position"))
                  + " " + unitText
    infoText: qsTr("The dynamic position chart relates the top velocity of the shaft and the correspondent suspension position.") + "<br>"
              + qsTr("The top side of chart is referred to the compression, while the bottom one is reffered to the rebound.") + "<br>"
              + qsTr("A balanced bike it's generally characterized by parallel best fit lines.")
}
