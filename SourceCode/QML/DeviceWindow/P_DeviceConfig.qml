import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls"
import "../CustomControls/Advanced"
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/LabeledControls"
import "../pInspection/Views/Notes/Custom"
import "ControlComponents"

// What the unit reports about itself and its configuration. Edits go straight into the
// configuration mirror and reach the unit with "Apply settings"; the unit commands that belong
// to the configuration (scans, calibration, card format, factory reset) start from here.
Item {
    id: page
    objectName: "deviceConfigPage"

    // Given by the device window.
    property QtObject deviceWindow: null
    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject confData: jolDevice.confData
    readonly property QtObject connMgr: jolDevice.connMgr
    readonly property bool isNewFwV3: deviceWindow ? deviceWindow.isNewFwV3 : false
    readonly property bool isOldFwV3: deviceWindow ? deviceWindow.isOldFwV3 : false
    readonly property bool isFwV3Pro: deviceWindow ? deviceWindow.isFwV3Pro : false
    readonly property bool is_OldV3_Or_NewV3Pro: isOldFwV3 || isFwV3Pro
    readonly property bool sendsForm: isNewFwV3 || isFwV3Pro

    // The password an emptied access-point field falls back on; empty: the unit's own.
    property string defaultApPassword: JolSettings.defaultApPassword

    readonly property var modeChoices: isNewFwV3 ? ["MTB", "MX"]
                                     : isFwV3Pro ? ["MTB", "MX", "QUAD", "CAR", "OPEN"]
                                     : ["MTB", "MX", "QUAD", "CAR", "HALTRIVE", "OPEN"]
    readonly property var autoPauseChoices: [qsTr("Disabled"), qsTr("IMU enabled"), qsTr("GPS speed enabled"),
                                             qsTr("IMU + GPS speed enabled")]
    // Shared by the connector selectors, and by the orientation selectors: every selector
    // greys what another one holds.
    property var channelsModel: []
    property var orientationModel: []

    property alias scrollArea: scrollArea

    function refreshChannels() {
        channelsModel = confData.sensorsChannelsDataModel()
    }
    function refreshOrientations() {
        orientationModel = confData.imuOrientationDataModel()
    }
    function batteryColor(level) {
        return level <= 10 ? Palette.warning : level <= 20 ? Palette.mediumWarning : Palette.accent
    }
    function applySettings() {
        if (sendsForm)
            connMgr.sendDeviceConfig()
        else
            connMgr.sendDeviceConfigOld()
    }

    Component.onCompleted: {
        refreshChannels()
        refreshOrientations()
    }

    // Every read of the configuration ends with this signal (a choice in the sampling-rate box
    // does not send it): the older units' auto-pause box, which stores nothing until its own
    // "Apply", shows what the unit holds again, after a factory reset too.
    Connections {
        target: page.confData
        function onSamplingRateIdxChanged() {
            oldAutoPauseBox.comboBox.currentIndex = page.confData.autoPause
        }
    }

    // A combo box that writes every move of its current entry back, the moves that follow
    // the property included.
    component SyncedComboBox: LabeledComboBox {
        id: box

        property int value
        property bool ready: false
        signal valueEdited(int index)

        // A value past the entries (a mode this box does not offer) shows an empty box.
        function shownIndex() {
            return value < comboBox.count ? value : -1
        }

        comboBox.currentIndex: shownIndex()
        // Filling the model moves the entry before the value is shown: only later moves count.
        comboBox.onCurrentIndexChanged: {
            if (ready)
                valueEdited(comboBox.currentIndex)
        }
        onValueChanged: comboBox.currentIndex = shownIndex()
        Component.onCompleted: {
            comboBox.currentIndex = shownIndex()
            ready = true
        }
    }

    C_Flickable {
        id: scrollArea
        anchors.fill: parent
        contentHeight: column.height

        Column {
            id: column
            width: scrollArea.width - 2 * UiSettings.spacing
            spacing: 2 * UiSettings.spacing

            TitledPanel {
                title: qsTr("Device info")
                contentItem: Column_Notes {
                    LabeledData {
                        objectName: "productNameLine"
                        labelTxt: qsTr("Product name")
                        dataTxt: page.deviceWindow ? page.deviceWindow.formattedProductName() : ""
                        dataTextItem.textFormat: Text.PlainText
                    }
                    LabeledData {
                        objectName: "firmwareLine"
                        labelTxt: qsTr("Firmware version")
                        dataTxt: page.confData.fwVersion.toFixed(1)
                    }
                    LabeledData {
                        objectName: "serialLine"
                        labelTxt: qsTr("Serial number")
                        dataTxt: "" + page.confData.serialNbr
                    }
                    LabeledItem {
                        labelTxt: qsTr("Battery level")
                        content: Item {
                            C_ProgressBar {
                                objectName: "batteryBar"
                                width: parent.width - UiSettings.spacing
                                height: parent.height
                                from: 0
                                to: 100
                                value: page.confData.battLevel
                                barColor: page.batteryColor(page.confData.battLevel)
                            }
                        }
                    }
                }
            }

            TitledPanel {
                title: qsTr("Device configuration")
                contentItem: Column_Notes {
                    id: configColumn
                    spacing: 1.5 * UiSettings.spacing

                    LabeledTextField {
                        id: deviceNameField
                        objectName: "deviceNameField"

                        // The name being edited, without the prefix.
                        property string pendingName

                        labelTxt: qsTr("Device name")
                        textField.text: textField.activeFocus ? pendingName : "JOL-" + page.confData.deviceName
                        textField.onTextEdited: pendingName = textField.text
                        textField.onActiveFocusChanged: {
                            if (textField.activeFocus) {
                                pendingName = page.confData.deviceName
                                textField.text = pendingName
                            } else {
                                page.confData.deviceName = pendingName === "" ? "Telemetry" : pendingName
                                textField.text = Qt.binding(function () {
                                    return "JOL-" + page.confData.deviceName
                                })
                            }
                        }
                    }

                    LabeledComboBox {
                        id: modeBox
                        objectName: "modeBox"
                        labelTxt: qsTr("JOL mode")
                        comboBox.model: page.modeChoices
                        comboBox.currentIndex: page.modeChoices.indexOf(page.confData.jolMode)
                        comboBox.onActivated: page.confData.jolMode = page.modeChoices[index]
                    }

                    SyncedComboBox {
                        id: samplingRateBox
                        objectName: "samplingRateBox"
                        visible: page.is_OldV3_Or_NewV3Pro
                        labelTxt: qsTr("Sampling rate")
                        comboBox.model: ["1000 Hz", "500 Hz"]
                        value: page.confData.samplingRateIdx
                        onValueEdited: page.confData.samplingRateIdx = index
                    }

                    SyncedComboBox {
                        id: samplingModeBox
                        objectName: "samplingModeBox"
                        visible: !page.isNewFwV3 && !page.isFwV3Pro
                        labelTxt: qsTr("Sampling mode")
                        comboBox.model: [qsTr("DIGITAL"), qsTr("ANALOG"), qsTr("PRESSURE")]
                        value: page.confData.samplingModeIdx
                        onValueEdited: page.confData.samplingModeIdx = index
                    }

                    Column {
                        id: channelsSection
                        objectName: "channelsSection"
                        width: parent.width
                        spacing: 5
                        visible: page.isFwV3Pro
                        onVisibleChanged: page.refreshChannels()

                        PanelTitleOnly { text: qsTr("Sensors channel configuration") }
                        Repeater {
                            model: 8
                            LabeledComboBox_SensorChannel {
                                readonly property int channel: index + 1
                                objectName: "channel" + channel
                                visible: channel <= 3 || (channel <= 5 && page.confData.sensorsCount > 3)
                                         || page.confData.sensorsCount > 5
                                labelTxt: qsTr("Channel %1").arg(channel)
                                comboBox.model: page.channelsModel
                                finalIndex: page.confData["sensorCh" + channel]
                                comboBox.onActivated: {
                                    page.confData["sensorCh" + channel] = index
                                    page.refreshChannels()
                                }
                            }
                        }
                    }

                    CollapsiblePanelTitleOnly {
                        id: autoPauseTitle
                        objectName: "autoPauseTitle"
                        visible: page.sendsForm
                        text: qsTr("Auto pause")
                    }
                    CollapsibleColumn {
                        visible: page.sendsForm && !collapsed
                        collapsed: autoPauseTitle.collapsed
                        NoteLabel { text: qsTr("Auto pause the sampling when not moving for more than 10 seconds..") }
                        LabeledComboBox {
                            objectName: "autoPauseBox"
                            labelTxt: qsTr("Auto pause status")
                            comboBox.model: page.autoPauseChoices
                            comboBox.currentIndex: page.confData.autoPause
                            comboBox.onActivated: page.confData.autoPause = index
                        }
                    }

                    CollapsiblePanelTitleOnly {
                        id: zurozaTitle
                        visible: page.isFwV3Pro
                        text: qsTr("Zuroza configuration")
                    }
                    CollapsibleColumn {
                        visible: page.isFwV3Pro && !collapsed
                        collapsed: zurozaTitle.collapsed
                        SyncedComboBox {
                            objectName: "lapTypeBox"
                            labelTxt: qsTr("Lap type config")
                            comboBox.model: [qsTr("Open Lap"), qsTr("Closed Lap")]
                            value: page.confData.lapType
                            onValueEdited: page.confData.lapType = index
                        }
                        SyncedComboBox {
                            objectName: "externalTriggerBox"
                            labelTxt: qsTr("Use external trigger")
                            comboBox.model: [qsTranslate("most-used", "No"), "1", "2", "3", "4", "5", "6", "7", "8",
                                             "9", "10", "11", "12", "13", "14", "15"]
                            comboBox.displayText: comboBox.currentIndex > 0
                                                  ? qsTranslate("most-used", "Yes") + " (" + comboBox.currentIndex + ")"
                                                  : comboBox.currentText
                            value: page.confData.externalTrigger
                            onValueEdited: page.confData.externalTrigger = index
                        }
                        LabeledTextField {
                            id: triggerIdField
                            objectName: "externalTriggerIdField"
                            labelTxt: qsTr("External trigger ID")
                            readonly property TypedTextKeeper keeper: TypedTextKeeper {
                                input: triggerIdField.textField
                                shown: page.confData.externalTriggerID
                                onCommitted: page.confData.externalTriggerID = text
                            }
                        }
                        LabeledTextField {
                            id: triggerPasswordField
                            objectName: "externalTriggerPasswordField"
                            visible: false
                            labelTxt: qsTr("External trigger password")
                            textField.echoMode: textField.activeFocus ? TextInput.Normal : TextInput.Password
                            readonly property TypedTextKeeper keeper: TypedTextKeeper {
                                input: triggerPasswordField.textField
                                shown: page.confData.externalTriggerPassword
                                onCommitted: page.confData.externalTriggerPassword = text
                            }
                        }
                    }

                    CollapsiblePanelTitleOnly {
                        id: orientationTitle
                        visible: page.isFwV3Pro
                        text: qsTr("IMU orientation")
                    }
                    CollapsibleColumn {
                        visible: page.isFwV3Pro && !collapsed
                        collapsed: orientationTitle.collapsed
                        onVisibleChanged: page.refreshOrientations()
                        Repeater {
                            model: [[qsTr("IMU orientation front"), "imuOrientationFront"],
                                    [qsTr("IMU orientation top"), "imuOrientationTop"],
                                    [qsTr("IMU orientation right"), "imuOrientationRight"]]
                            LabeledCombobox_ImuOrientation {
                                objectName: modelData[1] + "Box"
                                labelTxt: modelData[0]
                                comboBox.model: page.orientationModel
                                finalIndex: dataModel.indexOf(page.confData[modelData[1]])
                                comboBox.onActivated: {
                                    page.confData[modelData[1]] = dataModel[index]
                                    page.refreshOrientations()
                                }
                            }
                        }
                    }

                    CollapsiblePanelTitleOnly {
                        id: customModeTitle
                        visible: page.isFwV3Pro
                        text: qsTr("Custom mode configuration")
                    }
                    CollapsibleColumn {
                        visible: page.isFwV3Pro && !collapsed
                        collapsed: customModeTitle.collapsed
                        LabeledTextField {
                            id: customModeField
                            objectName: "customModeField"
                            labelTxt: qsTr("Custom mode name")
                            textField.placeholderText: qsTr("No custom mode defined.")
                            readonly property TypedTextKeeper keeper: TypedTextKeeper {
                                input: customModeField.textField
                                shown: page.confData.secondaryProdName === "NULL" ? "" : page.confData.secondaryProdName
                                onCommitted: page.confData.secondaryProdName = text === "NULL" ? "" : text
                            }
                        }
                    }

                    CollapsiblePanelTitleOnly {
                        id: wirelessTitle
                        visible: page.isFwV3Pro
                        text: qsTr("Wireless sensors configuration")
                    }
                    CollapsibleColumn {
                        visible: page.isFwV3Pro && !collapsed
                        collapsed: wirelessTitle.collapsed
                        SyncedComboBox {
                            objectName: "hrSensorBox"
                            labelTxt: qsTr("Use heart rate sensor")
                            comboBox.model: [qsTranslate("most-used", "No"), qsTranslate("most-used", "Yes")]
                            value: page.confData.hrSensor ? 1 : 0
                            onValueEdited: page.confData.hrSensor = index === 1
                        }
                        SyncedComboBox {
                            objectName: "powerSensorBox"
                            labelTxt: qsTr("Use cycling power sensor")
                            comboBox.model: [qsTranslate("most-used", "No"), qsTranslate("most-used", "Yes")]
                            value: page.confData.powerSensor ? 1 : 0
                            onValueEdited: page.confData.powerSensor = index === 1
                        }
                    }

                    PanelTitleOnly { text: qsTr("Network configuration") }
                    NoteLabel { text: qsTr("JOL Telemetry will create an Access point (AP).") }
                    LabeledData {
                        id: ssidLine
                        objectName: "ssidLine"
                        labelTxt: qsTr("AP SSID")
                        dataTxt: "JOL-" + page.confData.deviceName
                        dataTextItem.textFormat: Text.PlainText
                    }
                    LabeledTextField {
                        id: apPasswordField
                        objectName: "apPasswordField"
                        labelTxt: qsTr("AP password")
                        textField.echoMode: textField.activeFocus ? TextInput.Normal : TextInput.Password
                        readonly property TypedTextKeeper keeper: TypedTextKeeper {
                            input: apPasswordField.textField
                            shown: page.confData.AP_password
                            // No built-in password: with no default set, the unit keeps its own.
                            onCommitted: page.confData.AP_password = text !== "" ? text
                                                                     : page.defaultApPassword !== "" ? page.defaultApPassword
                                                                                                     : page.confData.AP_password
                        }
                    }

                    HorizontalEmptySpacer { height: 10 }
                    C_Button {
                        id: applyButton
                        objectName: "deviceApplyButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 2 * UiSettings.spacing
                        highlighted: true
                        text: qsTr("Apply settings")
                        // Only a configuration read whole from the unit now connected is written back.
                        enabled: page.connMgr.configRead
                        onClicked: page.applySettings()
                    }
                }
            }

            CollapsibleTitledPanel {
                objectName: "heartRatePanel"
                visible: page.isFwV3Pro
                title: qsTr("Heart rate sensor configuration")
                tooltipTxt: qsTr("Switch on the heart rate sensor and start the pairing procedure")
                LabeledData {
                    labelTxt: qsTr("Saved HR sensor ID")
                    dataTxt: page.confData.hrSensorID
                    dataTextItem.textFormat: Text.PlainText
                }
                LabeledButton {
                    objectName: "hrScanButton"
                    labelTxt: qsTr("Pair a HR sensor")
                    dataTxt: qsTr("Scan new")
                    button.onClicked: page.connMgr.scanHeartRateSensor()
                }
            }

            CollapsibleTitledPanel {
                objectName: "powerPanel"
                visible: page.isFwV3Pro
                title: qsTr("Cycling power sensor configuration")
                tooltipTxt: qsTr("Switch on the cycling power meter sensor and start the pairing procedure")
                LabeledData {
                    labelTxt: qsTr("Saved CP meter sensor ID")
                    dataTxt: page.confData.powerSensorID
                    dataTextItem.textFormat: Text.PlainText
                }
                LabeledButton {
                    objectName: "powerScanButton"
                    labelTxt: qsTr("Pair a new CP meter sensor")
                    dataTxt: qsTr("Scan new")
                    button.onClicked: page.connMgr.scanCyclingPowerSensor()
                }
            }

            CollapsibleTitledPanel {
                id: calibrationPanel
                objectName: "calibrationPanel"
                visible: page.is_OldV3_Or_NewV3Pro
                title: qsTr("Sensors calibration")
                tooltipTxt: qsTr("Not reccomended: it allows to disable the automatic calibration and define manually the resting position for each sensor. If you're running the manual calibration, it's important to calibrate the system each time the sensors are installed or moved.")

                NoteLabel { text: qsTr("Install all the sensors and calibrate them at rest") }
                Repeater {
                    model: [[1, 2, 3], [4, 5, 6], [7, 8]]
                    Column {
                        readonly property var channels: modelData
                        width: calibrationPanel.width
                        visible: page.confData.channelsCount >= channels[0]
                        spacing: 5
                        HorizontalSpacer { visible: index > 0 }
                        RowLayout {
                            width: parent.width
                            Repeater {
                                model: channels
                                ChanelItem {
                                    objectName: "calibCh" + modelData
                                    visible: page.confData.channelsCount >= modelData
                                    text: "CH" + modelData + " : " + page.confData["calibCh" + modelData]
                                }
                            }
                        }
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: UiSettings.spacing
                    C_Button {
                        objectName: "calibrateButton"
                        width: calibrationPanel.width / 3
                        text: qsTr("Calibrate sensors")
                        onClicked: page.connMgr.calibrateSensors()
                    }
                    WarningButton {
                        objectName: "resetCalibrationButton"
                        width: calibrationPanel.width / 3
                        text: qsTr("Reset calibration")
                        onClicked: page.connMgr.resetCalibrationSensors()
                    }
                }
            }

            CollapsibleTitledPanel {
                id: oldAutoPausePanel
                objectName: "oldAutoPausePanel"
                visible: !page.sendsForm
                title: qsTr("Auto pause")
                // The program's own text, with its line breaks and list: shown as such, not as tags.
                Component.onCompleted: tooltipItem.contentItem.textFormat = Text.StyledText
                tooltipTxt: qsTr("This function automatically stops the recording when the bike is not moving.") + "<br>"
                            + qsTr("The stop can be based on lookig at the IMU, at the GPS speed, or a combination of both.") + "<br>"
                            + "<ul><li>" + qsTr("IMU Enabled : the recording is stopped if no motion is detected for 10 seconds.")
                            + "</li><li>" + qsTr("GPS Speed Enabled : the recording is stopped if the speed is below 5 km/h for 10 seconds.")
                            + "</li><li>" + qsTr("IMU + GPS Speed Enabled : the recording is stopped if no movement is detected and the speed is below 5km/h for 10 seconds.")
                            + "</li></ul>"

                NoteLabel { text: qsTr("Auto pause (after 10 seconds).") }
                LabeledComboBox {
                    id: oldAutoPauseBox
                    objectName: "oldAutoPauseBox"
                    labelTxt: qsTr("Auto Pause status")
                    comboBox.model: page.autoPauseChoices
                    comboBox.currentIndex: page.confData.autoPause
                }
                C_Button {
                    objectName: "autoPauseApplyButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: oldAutoPausePanel.width / 3
                    text: qsTranslate("", "Apply")
                    onClicked: {
                        var chosen = oldAutoPauseBox.comboBox.currentIndex
                        page.connMgr.updateAutoPauseIdx(chosen)
                        page.confData.autoPause = chosen
                    }
                }
            }

            TitledPanel {
                title: qsTr("Other settings")
                contentItem: Column_Notes {
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: UiSettings.spacing
                        WarningButton {
                            objectName: "formatSdButton"
                            width: column.width / 3
                            text: qsTr("Format SD")
                            tooltipText: qsTr("Delete SD data")
                            onClicked: page.connMgr.formatSDCard()
                        }
                        WarningButton {
                            objectName: "factoryResetButton"
                            width: column.width / 3
                            text: qsTr("Factory reset")
                            tooltipText: qsTr("Restore factory parameters")
                            onClicked: page.connMgr.resetFactoryData()
                        }
                    }
                }
            }

            LabeledButton {
                objectName: "firmwareUpdateLine"
                visible: false
                labelTxt: qsTr("Firmware update")
                dataTxt: qsTr("Update")
                button.onClicked: page.connMgr.updateFirmware()
            }
        }
    }
}
