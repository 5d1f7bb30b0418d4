import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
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
    // The same for a figure of a sensor (a DataFields key; the GPS's only with a fix): "-" for
    // a run without it.
    function runHas(comparison, column) {
        return column === DataFields.GpsSpeed ? rec.hasGpsFix(comparison) : rec.carries(comparison, column)
    }
    function mainSensorFig(name, decimals, column) {
        return runHas(false, column) ? mainFig(name, decimals) : "-"
    }
    function compSensorFig(name, decimals, column) {
        return !rec.comp || runHas(true, column) ? compFig(name, decimals) : "-"
    }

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
            mainDataTxt: panel.mainSensorFig("gpsTotalMovingTime", 1, DataFields.GpsSpeed)
            compDataTxt: panel.compSensorFig("gpsTotalMovingTime", 1, DataFields.GpsSpeed)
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
            mainDataTxt: panel.mainSensorFig("gpsAvgSpeed", 1, DataFields.GpsSpeed)
            compDataTxt: panel.compSensorFig("gpsAvgSpeed", 1, DataFields.GpsSpeed)
        }
        LabeledData_Summary {
            objectName: "summaryGpsMax"
            labelTxt: qsTr("GPS speed [MAX]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainSensorFig("gpsMaxSpeed", 1, DataFields.GpsSpeed)
            compDataTxt: panel.compSensorFig("gpsMaxSpeed", 1, DataFields.GpsSpeed)
        }
        LabeledData_Summary {
            objectName: "summaryGpsDistance"
            labelTxt: qsTr("GPS distance")
            dataUnit: "m"
            mainDataTxt: panel.mainSensorFig("gpsTotalDistance", 1, DataFields.GpsSpeed)
            compDataTxt: panel.compSensorFig("gpsTotalDistance", 1, DataFields.GpsSpeed)
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summarySensorAvg"
            labelTxt: qsTr("Sensor speed [AVG]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainSensorFig("sensorAvgSpeed", 1, DataFields.SensorSpeed1)
            compDataTxt: panel.compSensorFig("sensorAvgSpeed", 1, DataFields.SensorSpeed1)
        }
        LabeledData_Summary {
            objectName: "summarySensorMax"
            labelTxt: qsTr("Sensor speed [MAX]")
            dataUnit: "Km/h"
            mainDataTxt: panel.mainSensorFig("sensorMaxSpeed", 1, DataFields.SensorSpeed1)
            compDataTxt: panel.compSensorFig("sensorMaxSpeed", 1, DataFields.SensorSpeed1)
        }
        LabeledData_Summary {
            objectName: "summarySensorDistance"
            labelTxt: qsTr("Sensor distance")
            dataUnit: "m"
            mainDataTxt: panel.mainSensorFig("sensorTotalDistance", 1, DataFields.SensorSpeed1)
            compDataTxt: panel.compSensorFig("sensorTotalDistance", 1, DataFields.SensorSpeed1)
        }
    }
}
