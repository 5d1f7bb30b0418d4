import QtQuick 2.15
import JolTypes 1.0

// An origin line of a distribution chart on the four-row table (-100000, 0), (100000, 0),
// (0, -100000), (0, 100000): rows 0 to 2 draw y = 0, rows 2 to 4 (`vertical`) draw x = 0.
DistTableLine {
    property bool vertical: false

    function rebuild() {
        setRows([{ "x": -100000, "y": 0 }, { "x": 100000, "y": 0 },
                 { "x": 0, "y": -100000 }, { "x": 0, "y": 100000 }])
    }

    chartColor: Palette.origin
    dataSize: vertical ? 4 : 2
    selectedRangeStart: vertical ? 2 : 0
    selectedRangeEnd: vertical ? 4 : 2

    Component.onCompleted: rebuild()
}
