import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "Base"

// What the acceleration and the rotation-rate charts share: three axes over the whole run
// and the same three over the selection, named after the family ("Acc" or "Gyro") in the
// model's columns and in the view flags; both series of an axis take its colour.
DistChart {
    id: imuChart

    property string family: "Acc"
    // The colours of X, Y and Z.
    property var colors: []

    symmetricX: true
    viewModel: JolSM.imuDistView
    seriesTable: {
        var rows = []
        var axes = ["X", "Y", "Z"]
        for (var selection = 0; selection < 2; ++selection) {
            var suffix = selection ? "_Selection" : ""
            for (var a = 0; a < 3; ++a) {
                rows.push({
                    x: DataFields[family + "Distribution_xAxis" + suffix],
                    y: DataFields[family + "Distribution" + axes[a] + suffix],
                    color: colors[a],
                    flag: "dist" + (selection ? "Selec" : "") + family + axes[a] + "Checked"
                })
            }
        }
        return rows
    }
}
