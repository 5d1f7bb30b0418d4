import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength/Common"

// The X, Y and Z buttons of the accelerometer (kind "Acc") or the gyroscope ("Gyro").
FlagLegendPanel {
    property string kind: "Acc"
    property string colourPrefix: ""

    objectName: "inc" + kind + "Panel"
    namePrefix: "legend_"
    title: kind === "Acc" ? qsTr("Accelerometer") : qsTr("Gyroscope")
    entries: ["X", "Y", "Z"].map(function (a) {
        return { text: a, flag: "inc" + kind + a + "Checked", colour: Palette[colourPrefix + "internal" + kind + a] }
    })
}
