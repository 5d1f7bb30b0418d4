import QtQuick 2.15
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// Name, duration, jumps, GPS and wheel-sensor speed and distance of the run.
TitledPanel_Summary {
    id: panel

    objectName: "summaryRunInfo"
    // Layouts size by the implicit height; the panel is as tall as its title and rows.
    implicitHeight: childrenRect.height
    title: qsTr("Run informations")

    SummaryRecords { id: rec }

    // The figure of the main record, and of the comparison record or 0.
    function mainFig(name, decimals) { return rec.fixed(rec.main[name], decimals) }
    function compFig(name, decimals) { return rec.comp ? rec.fixed(rec.comp[name], decimals) : "0" }

    contentItem: Column_TitledPanel {
        LabeledData_Summary {
            objectName: "summaryRunName"
            labelTxt: qsTr("Run name")
            mainDataTxt: rec.main.runName !== "" ? rec.main.runName : "-"
            compDataTxt: rec.comp && rec.comp.runName !== "" ? rec.comp.runName : "-"
        }
        LabeledData_Summary {
            objectName: "summaryTotalRunTime"
            labelTxt: qsTr("Total run time")
            dataUnit: "s"
            mainDataTxt: panel.mainFig("totalRunTime", 1)
            compDataTxt: panel.compFig("totalRunTime", 1)
        }
        LabeledData_Summary {
            objectName: "summaryMovingTime"
            labelTxt: qsTr("Total moving time")
            dataUnit: "s"
            mainDataTxt: panel.mainFig("gpsTotalMovingTime", 1)
            compDataTxt: panel.compFig("gpsTotalMovingTime", 1)
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summaryJumps"
            labelTxt: qsTr("Jumps number")
            mainDataTxt: panel.mainFig("suspJumpCounter", 0)
            compDataTxt: panel.compFig("suspJumpCounter", 0)
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summaryGpsAvg"
            labelTxt: qsTr("GPS speed [AVG]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainFig("gpsAvgSpeed", 1)
            compDataTxt: panel.compFig("gpsAvgSpeed", 1)
        }
        LabeledData_Summary {
            labelTxt: qsTr("GPS speed [MAX]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainFig("gpsMaxSpeed", 1)
            compDataTxt: panel.compFig("gpsMaxSpeed", 1)
        }
        LabeledData_Summary {
            objectName: "summaryGpsDistance"
            labelTxt: qsTr("GPS distance")
            dataUnit: "m"
            mainDataTxt: panel.mainFig("gpsTotalDistance", 1)
            compDataTxt: panel.compFig("gpsTotalDistance", 1)
        }
        TP_Separator {}
        LabeledData_Summary {
            labelTxt: qsTr("Sensor speed [AVG]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainFig("sensorAvgSpeed", 1)
            compDataTxt: panel.compFig("sensorAvgSpeed", 1)
        }
        LabeledData_Summary {
            labelTxt: qsTr("Sensor speed [MAX]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainFig("sensorMaxSpeed", 1)
            compDataTxt: panel.compFig("sensorMaxSpeed", 1)
        }
        LabeledData_Summary {
            objectName: "summarySensorDistance"
            labelTxt: qsTr("Sensor distance")
            dataUnit: "m"
            mainDataTxt: panel.mainFig("sensorTotalDistance", 1)
            compDataTxt: panel.compFig("sensorTotalDistance", 1)
        }
    }
}
