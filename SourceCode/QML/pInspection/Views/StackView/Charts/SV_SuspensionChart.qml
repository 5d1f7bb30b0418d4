import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0

// The travel of one suspension (1 to 4) in the user's travel type and unit. The fork and the
// shock (1 and 2) carry the manual zero menu.
SV_Chart {
    id: root

    property int suspNumber: 1
    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit

    readonly property bool percent: suspTravelUnit === SuspTravelUnit.Percent
    readonly property var notesSections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property QtObject suspensionData: Jol.run.mainData.suspensionData

    // Travel of the notes section the axis ends at, in mm.
    function notesTravel(section, wheel) {
        var s = notesSections && notesSections.length > section ? notesSections[section] : null
        if (!s)
            return 0
        return wheel ? s.wheelTravel : s.suspTravel
    }

    yColumn: DataFields["Suspension" + suspNumber
                        + (suspTravelType === SuspTravelType.Suspension ? "" : "_Wheel")
                        + (percent ? "" : "_mm")]
    seriesColor: Palette["susp" + suspNumber]
    // The travel of the notes, or further where the travel in the window goes deeper.
    axisMax: Math.max(percent ? 100
                              : suspNumber === 2 ? notesTravel(1, suspTravelType !== SuspTravelType.Suspension)
                                                 : notesTravel(0, false),
                      isFinite(chartItem.maxValueInRange) ? chartItem.maxValueInRange : 0)
    axisUnit: percent ? "%" : "mm"

    contextMenu: suspNumber <= 2 ? zeroMenu : null

    Platform.Menu {
        id: zeroMenu

        SV_ZeroMenuItem {
            applied: root.suspNumber === 1 ? root.suspensionData.manualSusp1Min > 0
                                           : root.suspensionData.manualSusp2Min > 0
            onZeroCommand: root.suspensionData.setSuspFromRelativeX(root.suspNumber - 1,
                                                                    reset ? -1 : UiLogic.relativeVal)
        }
    }
}
