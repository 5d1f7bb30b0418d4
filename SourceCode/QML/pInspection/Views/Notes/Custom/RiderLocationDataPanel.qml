import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// Rider and place of the run.
TitledPanel {
    // Layouts size by the preferred height: the whole panel.
    Layout.preferredHeight: childrenRect.height
    title: qsTr("Rider and location data")

    contentItem: Column_Notes {
        TextNoteField { labelTxt: qsTr("Rider"); member: "riderName" }
        TextNoteField { labelTxt: qsTr("Rider weight"); member: "riderWeight" }
        TextNoteField { labelTxt: qsTr("Location"); member: "location" }
        TextNoteField { labelTxt: qsTr("Trail name"); member: "trailName" }
        TextNoteField { labelTxt: qsTr("Terain"); member: "terrainType" }
        TextNoteField { labelTxt: qsTr("Weather"); member: "weather" }
        TextNoteField { labelTxt: qsTr("Run score"); member: "runScore" }
    }
}
