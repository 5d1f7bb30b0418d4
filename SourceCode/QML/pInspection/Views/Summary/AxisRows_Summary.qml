import QtQuick 2.15
import "../../../CustomControls/Summary"
import "../../../CustomControls/Advanced"

// A separator and the root mean square, lowest and highest value of one axis, in g. The
// owning panel formats the figures: owner.axisFigure(comparison, member, axis, decimals).
Column {
    id: rows

    property Item owner
    property string axis
    property string rmsLabel
    property string minLabel
    property string maxLabel
    property string rmsMember
    property string minMember
    property string maxMember
    property int rmsDecimals: 4
    property int extremeDecimals: 2

    function figure(comparison, member, decimals) {
        return owner ? owner.axisFigure(comparison, member, axis, decimals) : ""
    }

    width: parent ? parent.width : 0
    spacing: 1

    TP_Separator {}
    LabeledData_Summary {
        objectName: rows.objectName !== "" ? rows.objectName + "Rms" : ""
        labelTxt: rows.rmsLabel
        dataUnit: "g"
        mainDataTxt: rows.figure(false, rows.rmsMember, rows.rmsDecimals)
        compDataTxt: rows.figure(true, rows.rmsMember, rows.rmsDecimals)
    }
    LabeledData_Summary {
        labelTxt: rows.minLabel
        dataUnit: "g"
        mainDataTxt: rows.figure(false, rows.minMember, rows.extremeDecimals)
        compDataTxt: rows.figure(true, rows.minMember, rows.extremeDecimals)
    }
    LabeledData_Summary {
        labelTxt: rows.maxLabel
        dataUnit: "g"
        mainDataTxt: rows.figure(false, rows.maxMember, rows.extremeDecimals)
        compDataTxt: rows.figure(true, rows.maxMember, rows.extremeDecimals)
    }
}
