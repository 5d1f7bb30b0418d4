import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0

// An external one-axis accelerometer (1 to 8) of the 100 g or the 200 g range, symmetric
// around 0 over the window's reach unless the user set a scale for the range; its menu
// applies or removes the accelerometer's zero.
SV_Chart {
    id: root

    property int accNumber: 1
    property int range: 100

    readonly property string channel: accNumber + "_" + range + "g"
    readonly property bool customScale: JolSettings["custom_externalAcc1Axis_" + range + "g_enabled"]
    readonly property real reach: Math.max(chartItem.maxValueInRange, Math.abs(chartItem.minValueInRange))
    readonly property QtObject accelerometerData: Jol.run.mainData.accelerometerData

    xColumn: DataFields.InternalAccTime
    yColumn: DataFields["ExternalAcc" + channel]
    seriesColor: Palette["externalAcc" + channel]
    explicitSelection: true
    axisMin: customScale ? JolSettings["externalAcc1Axis_" + range + "g_min"] : reach > 0 ? -reach : -range
    axisMax: customScale ? JolSettings["externalAcc1Axis_" + range + "g_max"] : reach > 0 ? reach : range
    tickCount: 5
    axisUnit: "g"
    contextMenu: zeroMenu

    Platform.Menu {
        id: zeroMenu

        SV_ZeroMenuItem {
            applied: root.accelerometerData["extAcc" + root.range + "gApplyZero" + root.accNumber] !== 0
            onZeroCommand: {
                var position = reset ? 0 : UiLogic.relativeVal
                if (root.range === 100)
                    root.accelerometerData.setExtAcc100gApplyZero(root.accNumber - 1, position)
                else
                    root.accelerometerData.setExtAcc200gApplyZero(root.accNumber - 1, position)
            }
        }
    }
}
