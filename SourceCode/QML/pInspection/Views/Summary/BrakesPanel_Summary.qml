import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// Total and longest braking time of the front and the rear brake, shown while the run
// carries a brake.
TitledPanel_Summary {
    id: panel

    objectName: "summaryBrakes"
    // Layouts size by the implicit height; the panel is as tall as its title and rows.
    implicitHeight: childrenRect.height
    title: qsTr("Brakes")
    visible: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 || ChartsVisibMgr.brake3 || ChartsVisibMgr.brake4

    SummaryRecords { id: rec }

    function mainFig(index, name) { return rec.fixed(rec.section(rec.main, index)[name], 1) }
    function compFig(index, name) { return rec.comp ? rec.fixed(rec.section(rec.comp, index)[name], 1) : "0" }

    contentItem: Column_TitledPanel {
        LabeledData_Summary {
            objectName: "summaryFrontBrakeTotal"
            labelTxt: qsTr("Total time front brake")
            dataUnit: "s"
            mainDataTxt: panel.mainFig(0, "brakeTotalTime")
            compDataTxt: panel.compFig(0, "brakeTotalTime")
        }
        LabeledData_Summary {
            labelTxt: qsTr("Longest front brake")
            dataUnit: "s"
            mainDataTxt: panel.mainFig(0, "brakeLongestTime")
            compDataTxt: panel.compFig(0, "brakeLongestTime")
        }
        TP_Separator {}
        LabeledData_Summary {
            labelTxt: qsTr("Total time rear brake")
            dataUnit: "s"
            mainDataTxt: panel.mainFig(1, "brakeTotalTime")
            compDataTxt: panel.compFig(1, "brakeTotalTime")
        }
        LabeledData_Summary {
            labelTxt: qsTr("Longest rear brake")
            dataUnit: "s"
            mainDataTxt: panel.mainFig(1, "brakeLongestTime")
            compDataTxt: panel.compFig(1, "brakeLongestTime")
        }
    }
}
