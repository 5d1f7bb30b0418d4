import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuCharts"

// The spectra choice, beside the chart and in the full-size dialog.
Column {
    id: panel

    readonly property string typeName: CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension")
                                                                                              : qsTr("Wheel")
    readonly property bool suspension: CppUiLogic.suspTravelType === SuspTravelType.Suspension
    readonly property bool bike: CppUiLogic.runType === UiLogic._MTB || CppUiLogic.runType === UiLogic._MX

    function label(n) {
        switch (n) {
        case 1: return bike ? (suspension ? qsTr("Fork") : qsTr("Front")) : qsTr("Front left")
        case 2: return bike ? (suspension ? qsTr("Shock") : qsTr("Rear")) : qsTr("Front right")
        case 3: return CppUiLogic.runType === UiLogic._QUAD ? qsTr("Rear") : qsTr("Rear left")
        }
        return qsTr("Rear right")
    }
    function buttons(flagPrefix) {
        return [1, 2, 3, 4].map(function (n) {
            return { text: label(n), colour: Palette["susp" + n], flag: flagPrefix + n + "Checked",
                     shown: ChartsVisibMgr["susp" + n] }
        })
    }

    width: parent ? parent.width : 0
    spacing: UiSettings.spacing

    FlagButtonsPanel {
        title: qsTr("Position") + " - " + panel.typeName
        buttons: panel.buttons("freqAnalysisSusp")
    }
    FlagButtonsPanel {
        title: qsTr("Velocity") + " - " + panel.typeName
        buttons: panel.buttons("freqAnalysisSuspVelocity")
    }
    FlagButtonsPanel {
        title: qsTr("Accel.") + " - " + panel.typeName
        buttons: panel.buttons("freqAnalysisSuspAcceleration")
    }
    ChartTypePanel {
        flag: "freqAnalysisChartType"
        linesFirst: true
    }
}
