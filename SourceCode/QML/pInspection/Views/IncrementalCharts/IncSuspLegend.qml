import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../StrokeLength/Common"
import "../StrokeLength/Common/SuspLabels.js" as SuspLabels

// The fork and shock buttons of the incremental charts.
FlagLegendPanel {
    property string colourPrefix: ""

    function word(k) {
        return qsTranslate("", SuspLabels.suspWord(k, UiLogic._MTB, CppUiLogic.suspTravelType))
    }

    objectName: "incSuspPanel"
    namePrefix: "legend_"
    title: CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension") : qsTr("Wheel")
    entries: [
        { text: word(1), flag: "incForkChecked", colour: Palette[colourPrefix + "susp1"], shown: ChartsVisibMgr.susp1 },
        { text: word(2), flag: "incShockChecked", colour: Palette[colourPrefix + "susp2"], shown: ChartsVisibMgr.susp2 }
    ]
}
