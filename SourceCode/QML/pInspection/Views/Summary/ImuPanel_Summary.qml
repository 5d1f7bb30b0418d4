import QtQuick 2.15
import "../../../CustomControls/Summary"
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// Root mean square and extremes of the internal IMU's accelerations, in g.
TitledPanel_Summary {
    id: panel

    objectName: "summaryImu"
    // Layouts size by the implicit height; the panel is as tall as its title and rows.
    implicitHeight: childrenRect.height
    title: qsTr("IMU")

    SummaryRecords { id: rec }

    // figure(record) reads one number of a record; 0 stands for a missing comparison record.
    function mainFig(figure, decimals) { return rec.fixed(figure(rec.main), decimals) }
    function compFig(figure, decimals) { return rec.comp ? rec.fixed(figure(rec.comp), decimals) : "0" }

    function axisFigure(comparison, member, axis, decimals) {
        var record = comparison ? rec.comp : rec.main
        return record ? rec.fixed(record[member][axis], decimals) : "0"
    }

    contentItem: Column_TitledPanel {
        LabeledData_Summary {
            objectName: "summaryAccTotalRms"
            labelTxt: qsTr("Acc Total [RMS]")
            dataUnit: "g"
            mainDataTxt: panel.mainFig(function (r) { return r.internalAccRmsTot }, 4)
            compDataTxt: panel.compFig(function (r) { return r.internalAccRmsTot }, 4)
        }
        LabeledData_Summary {
            labelTxt: qsTr("Acc Total [MAX]")
            dataUnit: "g"
            mainDataTxt: panel.mainFig(function (r) { return r.internalAccMaxTot }, 2)
            compDataTxt: panel.compFig(function (r) { return r.internalAccMaxTot }, 2)
        }
        AxisRows_Summary {
            objectName: "summaryAccX"
            owner: panel
            rmsMember: "internalAccRms"
            minMember: "internalAccMin"
            maxMember: "internalAccMax"
            axis: "x"
            rmsLabel: qsTr("Acc X [RMS]")
            minLabel: qsTr("Acc X [MIN]")
            maxLabel: qsTr("Acc X [MAX]")
        }
        AxisRows_Summary {
            objectName: "summaryAccY"
            owner: panel
            rmsMember: "internalAccRms"
            minMember: "internalAccMin"
            maxMember: "internalAccMax"
            axis: "y"
            rmsLabel: qsTr("Acc Y [RMS]")
            minLabel: qsTr("Acc Y [MIN]")
            maxLabel: qsTr("Acc Y [MAX]")
        }
        AxisRows_Summary {
            objectName: "summaryAccZ"
            owner: panel
            rmsMember: "internalAccRms"
            minMember: "internalAccMin"
            maxMember: "internalAccMax"
            axis: "z"
            rmsLabel: qsTr("Acc Z [RMS]")
            minLabel: qsTr("Acc Z [MIN]")
            maxLabel: qsTr("Acc Z [MAX]")
        }
    }
}
