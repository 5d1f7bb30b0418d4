import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../../CustomControls/Basics"
import "../../CustomControls/Containers"
import "../../CustomControls/Custom"
import "../../CustomControls/LabeledControls"
import "MissingNotes"

// Asks for the travels, sensor lengths and wheel sizes that the main run's notes lack, while
// its loading task waits. Answers exactly once per opening: with the entered values, or with
// a cancel that stops the load.
C_Popup {
    id: popup

    // The question is put while the run is read, before anything of its file is the run's:
    // the layout asked about is the question's own (a first-generation block has no sensor
    // lengths).
    readonly property bool fwVersionIs2_X: Object.keys(missingData).length > 0
                                           && missingData["SensorLength1"] === undefined
    readonly property int suspCount: CppUiLogic.suspCount
    property bool closedWithoutSaving: true
    property var missingData: []

    signal refill

    // Every value the shown panels need must be non-zero; a key the map lacks is not needed.
    // A unit with one suspension is asked about that one only.
    function isComplete(data, count) {
        var digits = [1]
        if (count !== 1)
            digits.push(2)
        if (count >= 3)
            digits.push(3)
        if (count >= 4)
            digits.push(4)
        var families = ["SuspTravel", "WheelTravel", "SensorLength", "WheelSize"]
        for (var d = 0; d < digits.length; ++d) {
            for (var f = 0; f < families.length; ++f) {
                var key = families[f] + digits[d]
                if (data[key] !== undefined && Number(data[key]) === 0)
                    return false
            }
        }
        return true
    }

    function valueOf(key) {
        var value = missingData[key]
        return value === undefined ? 0 : Number(value)
    }

    function save() {
        if (!isComplete(missingData, suspCount)) {
            saveTooltipEnabled = true
            return
        }
        closedWithoutSaving = false
        close()
        jolNotes.missingNotesFilled(missingData)
    }

    function cancel() {
        closedWithoutSaving = true
        close()
    }

    property bool saveTooltipEnabled: false

    title: qsTr("Error : missing notes")
    modal: true
    closePolicy: Popup.NoAutoClose
    width: fwVersionIs2_X ? Math.max(0.4 * UiSettings.screenWidth, 800) : Math.max(0.5 * UiSettings.screenWidth, 800)
    height: fwVersionIs2_X ? Math.max(0.4 * UiSettings.screenHeight, 350) : Math.max(0.6 * UiSettings.screenHeight, 600)

    onClosed: {
        if (closedWithoutSaving)
            jolNotes.missingNotesCanceled()
    }

    Connections {
        target: jolNotes
        function onTriggerMissingNotes(data) {
            popup.missingData = data
            popup.closedWithoutSaving = true
            popup.saveTooltipEnabled = false
            popup.refill()
            popup.open()
        }
    }

    // One value of the map; it writes only while its panel is shown.
    content: Item {
        Flickable {
            id: flick
            objectName: "missingNotesFields"
            anchors.top: parent.top
            anchors.bottom: buttons.top
            anchors.bottomMargin: UiSettings.spacing
            width: parent.width
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: fields.height
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: fields
                width: flick.width
                spacing: UiSettings.spacing

                InformationPanel {
                    text: qsTr("Please, fill the empty fields.") + "\n"
                          + qsTr("Remember to update the mandatory fields inside the %1 configuration on the aquisition unit in order to show properly the data on the charts.")
                            .arg(popup.suspCount === 2 ? qsTr("Bike") : qsTr("Vehicule"))
                }

                TitledPanel {
                    visible: popup.fwVersionIs2_X
                    title: qsTr("Missing fields")
                    // Two equal columns: each field is as wide as its column, so the columns'
                    // widths cannot come from the fields (a column sized by its fields gets none).
                    contentItem: RowLayout {
                        Column {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            MissingNoteField { form: popup; labelTxt: qsTr("Fork travel"); key: "SuspTravel1"; visible: popup.fwVersionIs2_X }
                            MissingNoteField { form: popup; labelTxt: qsTr("Wheel size"); key: "WheelSize1"; visible: popup.fwVersionIs2_X }
                        }
                        Column {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            MissingNoteField { form: popup; labelTxt: qsTr("Shock travel"); key: "SuspTravel2"; visible: popup.fwVersionIs2_X }
                            MissingNoteField { form: popup; labelTxt: qsTr("Rear wheel travel"); key: "WheelTravel2"; visible: popup.fwVersionIs2_X }
                        }
                    }
                }

                RowLayout {
                    visible: !popup.fwVersionIs2_X
                    width: parent.width
                    spacing: UiSettings.spacing

                    MissingNotesPanel {
                        form: popup
                        digit: 1
                        title: popup.suspCount === 2 ? qsTr("Front - Fork") : qsTr("Front left")
                    }
                    MissingNotesPanel {
                        form: popup
                        digit: 2
                        visible: popup.suspCount !== 1
                        title: popup.suspCount === 2 ? qsTr("Rear - Shock") : qsTr("Front right")
                    }
                }

                RowLayout {
                    visible: !popup.fwVersionIs2_X && popup.suspCount >= 3
                    width: parent.width
                    spacing: UiSettings.spacing

                    MissingNotesPanel {
                        form: popup
                        digit: 3
                        title: popup.suspCount === 3 ? qsTr("Rear") : qsTr("Rear left")
                    }
                    MissingNotesPanel {
                        form: popup
                        digit: 4
                        visible: popup.suspCount >= 4
                        title: qsTr("Rear right")
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.3 * popup.width
            height: Math.max(0.7 * UiSettings.unitHeight, 25)
            spacing: UiSettings.spacing

            C_Button {
                objectName: "missingNotesSave"
                width: (parent.width - parent.spacing) / 2
                height: parent.height
                text: qsTr("Save")
                tooltipText: qsTr("Please make sure to fill all the fields with a value greater than 0.")
                tooltipEnabled: popup.saveTooltipEnabled
                onClicked: popup.save()
            }
            C_Button {
                objectName: "missingNotesCancel"
                width: (parent.width - parent.spacing) / 2
                height: parent.height
                text: qsTr("Cancel")
                onClicked: popup.cancel()
            }
        }
    }
}
