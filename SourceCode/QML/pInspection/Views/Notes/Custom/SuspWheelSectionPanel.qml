import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// One suspension and its wheel (entry sectionIndex of the notes' sections), in two columns.
// The V2 layout shows the travels in the vehicle panel instead and moves the tyre fields into
// the first column.
TitledPanel {
    id: panel

    // Layouts size by the preferred height: the whole panel.
    Layout.preferredHeight: childrenRect.height

    property int sectionIndex: 0
    property bool v2Layout: false
    readonly property int suspCount: CppUiLogic.suspCount
    // Bike labels for the first two sections: always in the V2 layout, else with two suspensions.
    readonly property bool bikeLabels: v2Layout || suspCount === 2
    readonly property QtObject section: jolNotesData && jolNotesData.suspWheelSection
                                        ? jolNotesData.suspWheelSection[sectionIndex] : null

    function label(bikeLabel, otherLabel) {
        return sectionIndex < 2 && bikeLabels ? bikeLabel : otherLabel
    }

    // The texts of a section, by column; an empty member keeps the two columns aligned.
    readonly property var firstColumnTexts: {
        var texts = [
            { label: sectionIndex === 0 ? label(qsTr("Fork model"), qsTr("Suspension model"))
                                        : label(qsTr("Shock model"), qsTr("Suspension model")), member: "suspModel" },
            { label: qsTr("Air pressure pos."), member: "suspAirPressurePositive" },
            { label: qsTr("Air ramp-up"), member: "suspAirPressureRampUp" },
            { label: qsTr("Spring rate"), member: "suspSpring" },
            { label: qsTr("Tokens"), member: "suspToken" },
            { label: qsTr("HSC"), member: "suspHSC" },
            { label: qsTr("HSR"), member: "suspHSR" },
            { label: qsTr("Comp HS/LS cut"), member: "suspCompressionHSLSthreshold" }
        ]
        return v2Layout ? texts.concat(tyreTexts) : texts
    }
    readonly property var tyreTexts: [
        { label: sectionIndex === 0 ? label(qsTr("Front tyre"), qsTr("Wheel tyre"))
                                    : label(qsTr("Rear tyre"), qsTr("Wheel tyre")), member: "wheelTyre" },
        { label: qsTr("Tyre insert"), member: "wheelTyreInsert" }
    ]
    readonly property var secondColumnTexts: {
        var texts = [
            { label: qsTr("Tuning version"), member: "suspTuningVersion" },
            { label: qsTr("Air pressure neg."), member: "suspAirPressureNegative" },
            { label: qsTr("SAG"), member: "suspSAG" },
            { label: qsTr("Preload"), member: "suspPreload" },
            { label: "", member: "" },
            { label: qsTr("LSC"), member: "suspLSC" },
            { label: qsTr("LSR"), member: "suspLSR" },
            { label: qsTr("Reb. HS/LS cut"), member: "suspReboundHSLSthreshold" },
            { label: qsTr("Tyre pressure"), member: "wheelTyrePressure" },
            { label: qsTr("Spoke tension"), member: "wheelSpokesTension" }
        ]
        return v2Layout ? texts : tyreTexts.concat(texts)
    }

    title: sectionIndex === 0 ? label(qsTr("Fork - Front"), qsTranslate("", "Front left"))
         : sectionIndex === 1 ? label(qsTr("Shock - Rear"), qsTranslate("", "Front right"))
         : sectionIndex === 2 ? (suspCount === 3 ? qsTranslate("", "Rear") : qsTranslate("", "Rear left"))
         : qsTranslate("", "Rear right")

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        Column_Notes {
            Layout.preferredWidth: panel.width / 2

            Repeater {
                // The four numbers, in the V3 layout only.
                model: panel.v2Layout ? [] : [
                    { label: panel.sectionIndex === 0 ? panel.label(qsTranslate("", "Fork travel"), qsTranslate("", "Suspension travel"))
                           : panel.sectionIndex === 1 ? panel.label(qsTranslate("", "Shock travel"), qsTranslate("", "Suspension travel"))
                           : qsTranslate("", "Suspension travel"), member: "suspTravel" },
                    { label: panel.sectionIndex === 0 ? panel.label(qsTranslate("", "Front travel"), qsTranslate("", "Wheel travel"))
                           : panel.sectionIndex === 1 ? panel.label(qsTranslate("", "Rear travel"), qsTranslate("", "Wheel travel"))
                           : qsTranslate("", "Wheel travel"), member: "wheelTravel" },
                    { label: panel.sectionIndex === 0 ? panel.label(qsTr("Front sensor length"), qsTr("Wheel sensor length"))
                           : panel.sectionIndex === 1 ? panel.label(qsTr("Rear sensor length"), qsTr("Wheel sensor length"))
                           : qsTr("Wheel sensor length"), member: "suspSensorLength" },
                    { label: panel.sectionIndex === 0 ? panel.label(qsTr("Front wheel size"), qsTr("Wheel size"))
                           : panel.sectionIndex === 1 ? panel.label(qsTr("Rear wheel size"), qsTr("Wheel size"))
                           : qsTr("Wheel size"), member: "wheelSize" }
                ]

                LabeledTextField_NotesDouble {
                    objectName: "notes_" + panel.sectionIndex + "_" + modelData.member
                    noteKey: panel.sectionIndex + "_" + modelData.member
                    // The values of the run's own suspensions are needed by its calculations.
                    required: panel.sectionIndex < panel.suspCount
                    labelTxt: modelData.label
                    sourceValue: panel.section ? panel.section[modelData.member] : 0
                    onSaveNote: panel.section[modelData.member] = value === "" ? 0 : Number(value)
                }
            }

            Repeater {
                model: panel.firstColumnTexts

                LabeledTextField_Notes {
                    objectName: "notes_" + panel.sectionIndex + "_" + modelData.member
                    noteKey: panel.sectionIndex + "_" + modelData.member
                    labelTxt: modelData.label
                    tfText: panel.section ? panel.section[modelData.member] : ""
                    onSaveNote: panel.section[modelData.member] = value
                }
            }
        }

        Column_Notes {
            Layout.preferredWidth: panel.width / 2

            Repeater {
                model: panel.secondColumnTexts

                LabeledTextField_Notes {
                    objectName: modelData.member === "" ? "" : "notes_" + panel.sectionIndex + "_" + modelData.member
                    noteKey: modelData.member === "" ? "" : panel.sectionIndex + "_" + modelData.member
                    labelTxt: modelData.label
                    opacity: modelData.member === "" ? 0 : 1
                    enabled: modelData.member !== ""
                    tfText: panel.section && modelData.member !== "" ? panel.section[modelData.member] : ""
                    onSaveNote: {
                        if (modelData.member !== "")
                            panel.section[modelData.member] = value
                    }
                }
            }
        }
    }
}
