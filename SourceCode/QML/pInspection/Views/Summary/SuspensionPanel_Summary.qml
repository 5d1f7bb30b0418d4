import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// The figures of one suspension (section index of the record): travel, velocities, strokes,
// and for the first two the pressure and external IMU figures of customer runs.
TitledPanel_Summary {
    id: panel

    // The section document that places the panel: run type, travel type, customer rows.
    property Item section
    property int index: 0
    readonly property bool frontPair: index < 2

    objectName: "summarySuspPanel" + (index + 1)
    // Layouts size by the implicit height; the panel is as tall as its title and rows.
    implicitHeight: childrenRect.height
    title: section ? section.titleOf(index) : ""
    Layout.fillWidth: true
    Layout.fillHeight: section ? section.componentsFillHeight : false
    Layout.alignment: Qt.AlignTop
    Layout.preferredWidth: 1

    SummaryRecords { id: rec }

    function axisFigure(comparison, member, axis, decimals) {
        var record = comparison ? rec.comp : rec.main
        return record ? rec.fixed(value(record, member)[axis], decimals) : "0"
    }

    // The member of this panel's section, the suspension or the wheel one by the travel type.
    function pick(suspName, wheelName) { return !section || section.suspensionTravel ? suspName : wheelName }
    function value(record, name) { return rec.section(record, panel.index)[name] }
    // Whether each run has this suspension: its figures read "-" in the column of a run that
    // has not (a bike's beside a car's rear suspensions).
    readonly property bool mainCarries: rec.carries(false, DataFields.Suspension1 + index)
    readonly property bool compCarries: rec.carries(true, DataFields.Suspension1 + index)
    function mainFig(name, decimals) { return mainCarries ? rec.fixed(value(rec.main, name), decimals) : "-" }
    // A figure of another sensor of the section (pressure, external IMU).
    function mainSensorFig(name, decimals) { return rec.fixed(value(rec.main, name), decimals) }
    function compFig(name, decimals) {
        return !rec.comp ? "0" : compCarries ? rec.fixed(value(rec.comp, name), decimals) : "-"
    }
    // A figure of another sensor of the section (pressure, external IMU).
    function compSensorFig(name, decimals) { return rec.comp ? rec.fixed(value(rec.comp, name), decimals) : "0" }
    function position(record, percName, mmName) {
        return rec.fixed(value(record, percName), 1) + " % - " + rec.fixed(value(record, mmName), 1) + " mm"
    }
    function mainPosition(percName, mmName) { return mainCarries ? position(rec.main, percName, mmName) : "-" }
    function compPosition(percName, mmName) {
        return !rec.comp ? "0 % - 0 mm" : compCarries ? position(rec.comp, percName, mmName) : "-"
    }
    function plain(record, name) { return rec.revision >= 0 ? String(value(record, name)) : "" }

    contentItem: Column_TitledPanel {
        LabeledData_Summary {
            objectName: "summaryPositionAvg" + (panel.index + 1)
            labelTxt: qsTr("Position [AVG]")
            mainDataTxt: panel.mainPosition(panel.pick("suspPercAvg", "wheelPercAvg"), panel.pick("suspMmAvg", "wheelMmAvg"))
            compDataTxt: panel.compPosition(panel.pick("suspPercAvg", "wheelPercAvg"), panel.pick("suspMmAvg", "wheelMmAvg"))
        }
        LabeledData_Summary {
            labelTxt: qsTr("Position [MAX]")
            mainDataTxt: panel.mainPosition(panel.pick("suspPercMax", "wheelPercMax"), panel.pick("suspMmMax", "wheelMmMax"))
            compDataTxt: panel.compPosition(panel.pick("suspPercMax", "wheelPercMax"), panel.pick("suspMmMax", "wheelMmMax"))
        }
        LabeledData_Summary {
            labelTxt: qsTr("Bottom-out (> 97%)")
            mainDataTxt: panel.mainCarries ? panel.plain(rec.main, "suspBottomOuts") : "-"
            compDataTxt: !rec.comp ? "0" : panel.compCarries ? panel.plain(rec.comp, "suspBottomOuts") : "-"
        }
        LabeledData_Summary {
            objectName: "summaryPosition95th" + (panel.index + 1)
            visible: panel.frontPair
            labelTxt: qsTr("Position [95th]")
            mainDataTxt: panel.mainPosition(panel.pick("suspPerc_95thPercentile", "wheelPerc_95thPercentile"),
                                            panel.pick("suspMm_95thPercentile", "wheelMm_95thPercentile"))
            compDataTxt: panel.compPosition(panel.pick("suspPerc_95thPercentile", "wheelPerc_95thPercentile"),
                                            panel.pick("suspMm_95thPercentile", "wheelMm_95thPercentile"))
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summaryCompressionAvg" + (panel.index + 1)
            labelTxt: qsTr("Compression speed [AVG]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspCompressionAvg", "suspCompressionAvg_Wheel"), 1)
            compDataTxt: panel.compFig(panel.pick("suspCompressionAvg", "suspCompressionAvg_Wheel"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryCompressionMax" + (panel.index + 1)
            labelTxt: qsTr("Compression speed [MAX]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspCompressionMax", "suspCompressionMax_Wheel"), 1)
            compDataTxt: panel.compFig(panel.pick("suspCompressionMax", "suspCompressionMax_Wheel"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryCompression95th" + (panel.index + 1)
            visible: panel.frontPair
            labelTxt: qsTr("Compression speed [95th]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspCompressionVelocity_95thPercentile", "wheelCompressionVelocity_95thPercentile"), 1)
            compDataTxt: panel.compFig(panel.pick("suspCompressionVelocity_95thPercentile", "wheelCompressionVelocity_95thPercentile"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryCompressionCounter" + (panel.index + 1)
            labelTxt: qsTr("Compression counter")
            dataUnit: qsTr("times")
            mainDataTxt: panel.mainFig("suspCompressionStrokeCounter", 0)
            compDataTxt: panel.compFig("suspCompressionStrokeCounter", 0)
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summaryReboundAvg" + (panel.index + 1)
            labelTxt: qsTr("Rebound speed [AVG]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspReboundAvg", "suspReboundAvg_Wheel"), 1)
            compDataTxt: panel.compFig(panel.pick("suspReboundAvg", "suspReboundAvg_Wheel"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryReboundMax" + (panel.index + 1)
            labelTxt: qsTr("Rebound speed [MAX]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspReboundMax", "suspReboundMax_Wheel"), 1)
            compDataTxt: panel.compFig(panel.pick("suspReboundMax", "suspReboundMax_Wheel"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryRebound95th" + (panel.index + 1)
            visible: panel.frontPair
            labelTxt: qsTr("Rebound speed [95th]")
            dataUnit: "mm/s"
            mainDataTxt: panel.mainFig(panel.pick("suspReboundVelocity_95thPercentile", "wheelReboundVelocity_95thPercentile"), 1)
            compDataTxt: panel.compFig(panel.pick("suspReboundVelocity_95thPercentile", "wheelReboundVelocity_95thPercentile"), 1)
        }
        LabeledData_Summary {
            objectName: "summaryReboundCounter" + (panel.index + 1)
            labelTxt: qsTr("Rebound counter")
            dataUnit: qsTr("times")
            mainDataTxt: panel.mainFig("suspReboundStrokeCounter", 0)
            compDataTxt: panel.compFig("suspReboundStrokeCounter", 0)
        }
        TP_Separator {}
        LabeledData_Summary {
            objectName: "summaryStrokeTotal" + (panel.index + 1)
            labelTxt: qsTr("Stroke [TOTAL]")
            dataUnit: "m"
            mainDataTxt: panel.mainFig(panel.pick("suspTotalStrokeMm", "wheelTotalStrokeMm"), 2)
            compDataTxt: panel.compFig(panel.pick("suspTotalStrokeMm", "wheelTotalStrokeMm"), 2)
        }

        // Pressure and external IMU of customer runs, front or first and rear or second.
        Column {
            objectName: "summaryCustomerRows" + (panel.index + 1)
            visible: panel.frontPair && section !== null && section.customerSensors
            width: parent.width
            spacing: 1

            TP_Separator {}
            LabeledData_Summary {
                objectName: "summaryPressureAvg" + (panel.index + 1)
                labelTxt: qsTr("Pressure [AVG]")
                dataUnit: "bar"
                mainDataTxt: panel.mainSensorFig("externalPressureAvg", 2)
                compDataTxt: panel.compSensorFig("externalPressureAvg", 2)
            }
            LabeledData_Summary {
                labelTxt: qsTr("Pressure [MAX]")
                dataUnit: "bar"
                mainDataTxt: panel.mainSensorFig("externalPressureMax", 2)
                compDataTxt: panel.compSensorFig("externalPressureMax", 2)
            }
            TP_Separator {}
            LabeledData_Summary {
                labelTxt: qsTr("Acc Tot [RMS]")
                dataUnit: "g"
                mainDataTxt: panel.mainSensorFig("externalAccRmsTot", 4)
                compDataTxt: panel.compSensorFig("externalAccRmsTot", 4)
            }
            LabeledData_Summary {
                labelTxt: qsTr("Acc Tot [MAX]")
                dataUnit: "g"
                mainDataTxt: panel.mainSensorFig("externalAccMaxTot", 4)
                compDataTxt: panel.compSensorFig("externalAccMaxTot", 4)
            }
            AxisRows_Summary {
                owner: panel
                rmsMember: "externalAccRms"
                minMember: "externalAccMin"
                maxMember: "externalAccMax"
                extremeDecimals: 4
                axis: "x"
                rmsLabel: qsTr("Acc X [RMS]")
                minLabel: qsTr("Acc X [MIN]")
                maxLabel: qsTr("Acc X [MAX]")
            }
            AxisRows_Summary {
                owner: panel
                rmsMember: "externalAccRms"
                minMember: "externalAccMin"
                maxMember: "externalAccMax"
                extremeDecimals: 4
                axis: "y"
                rmsLabel: qsTr("Acc Y [RMS]")
                minLabel: qsTr("Acc Y [MIN]")
                maxLabel: qsTr("Acc Y [MAX]")
            }
            AxisRows_Summary {
                owner: panel
                rmsMember: "externalAccRms"
                minMember: "externalAccMin"
                maxMember: "externalAccMax"
                extremeDecimals: 4
                axis: "z"
                rmsLabel: qsTr("Acc Z [RMS]")
                minLabel: qsTr("Acc Z [MIN]")
                maxLabel: qsTr("Acc Z [MAX]")
            }
        }
    }
}
