import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "Base"

// What the acceleration and the rotation-rate charts share: three axes over the whole run
// and the same three over the selection, named after the family ("Acc" or "Gyro") in the
// model's columns and in the view flags; both series of an axis take its colour. A comparison
// tab draws two runs' whole-run histograms instead, run 2 from the second model.
DistChart {
    id: imuChart

    property string family: "Acc"
    // The colours of X, Y and Z, for run 1 and for run 2.
    property var colors: []
    property var secondColors: []
    // The start of each run's flag names (one run, or a comparison tab's two) and whether the
    // selection histograms are drawn as well.
    property var runFlagPrefixes: ["dist"]
    property bool selectionSeries: true

    symmetricX: true
    viewModel: JolSM.imuDistView
    seriesTable: {
        var rows = []
        var axes = ["X", "Y", "Z"]
        for (var run = 0; run < runFlagPrefixes.length; ++run) {
            for (var selection = 0; selection < (selectionSeries ? 2 : 1); ++selection) {
                var suffix = selection ? "_Selection" : ""
                for (var a = 0; a < 3; ++a) {
                    rows.push({
                        x: DataFields[family + "Distribution_xAxis" + suffix],
                        y: DataFields[family + "Distribution" + axes[a] + suffix],
                        color: (run ? secondColors : colors)[a],
                        flag: runFlagPrefixes[run] + (selection ? "Selec" : "") + family + axes[a] + "Checked",
                        run: run + 1
                    })
                }
            }
        }
        return rows
    }
}
