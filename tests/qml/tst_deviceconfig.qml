import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The device window's device configuration tab against the simulated unit of each kind.
TestCase {
    id: testCase
    name: "DeviceConfig"
    when: windowShown

    property var window: null
    property var deviceWindow: null
    property var page: null
    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: Jol.device.connMgr
    readonly property QtObject conf: Jol.device.confData

    SignalSpy {
        id: responseSpy
        target: Jol.device.connMgr
        signalName: "responseRecived"
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        tryVerify(function () { return Fixture.byName(window.contentItem, "deviceWindow") !== null })
        deviceWindow = Fixture.byName(window.contentItem, "deviceWindow")
        page = deviceWindow.deviceConfigPage
        verify(page)
    }

    function cleanupTestCase() {
        deviceWindow.close()
        TestSupport.stopUnit()
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                && w.indexOf("QBackingStore::flush() called for") !== 0
                && w.indexOf("Connection impossible") < 0
                && w.indexOf("Status code :") < 0
        }), [])
        window.destroy()
    }

    function init() {
        TestSupport.clearQuestionsAndMessages()
        JolSettings.defaultApPassword = ""
    }

    function cleanup() {
        deviceWindow.close()
        deviceWindow.tabBar.currentIndex = 0
        TestSupport.stopUnit()
        deviceWindow.retryInterval = 10000
        TestSupport.setLinkTimeoutCap(0)
    }

    // A unit of that kind with the device tab shown and its configuration read; `values` are
    // set on the unit first.
    function openConfigTab(kind, values) {
        verify(TestSupport.startUnit(kind, ""))
        for (var key in values)
            TestSupport.setUnitConfigValue(key, values[key])
        responseSpy.clear()
        connMgr.reciveDeviceConfig()
        tryVerify(function () { return responseSpy.count > 0 && jolDevice.connected })
        deviceWindow.show()
        tryVerify(function () { return deviceWindow.visible })
        idle()
        TestSupport.clearUnitRequests()
        deviceWindow.tabBar.currentIndex = 2
        idle()
        verify(TestSupport.unitRequests().indexOf("GET /jsonConfig") >= 0)
        waitForRendering(deviceWindow.contentItem)
    }
    function idle() {
        tryVerify(function () { return !deviceWindow.busy && !connMgr.isBusy() })
    }
    function item(name) {
        var found = Fixture.byName(page, name)
        verify(found, name)
        return found
    }
    function leave(textField) {
        page.forceActiveFocus()
        verify(!textField.activeFocus)
    }
    function typeInto(textField, text) {
        textField.forceActiveFocus()
        textField.selectAll()
        keySequence(StandardKey.Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        leave(textField)
    }
    function titleShown(text) {
        return Fixture.find(page, function (o) {
            return o.text === text && o.headerTxt !== undefined && o.visible
        }) !== null
    }

    function test_visibilityByUnitKind_data() {
        var all6 = ["MTB", "MX", "QUAD", "CAR", "HALTRIVE", "OPEN"]
        return [
            { tag: "v2", kind: "v2", modes: all6, rate: false, mode: true, channels: false, pro: false, calib: false, oldPause: true, form: false },
            { tag: "v3", kind: "v3", modes: all6, rate: true, mode: true, channels: false, pro: false, calib: true, oldPause: true, form: false },
            { tag: "lite", kind: "lite", modes: all6, rate: true, mode: true, channels: false, pro: false, calib: true, oldPause: true, form: false },
            { tag: "2conn", kind: "2conn", modes: ["MTB", "MX"], rate: false, mode: false, channels: false, pro: false, calib: false, oldPause: false, form: true },
            { tag: "pro3", kind: "pro3", modes: ["MTB", "MX", "QUAD", "CAR", "OPEN"], rate: true, mode: false, channels: true, pro: true, calib: true, oldPause: false, form: true },
            { tag: "pro8", kind: "pro8", modes: ["MTB", "MX", "QUAD", "CAR", "OPEN"], rate: true, mode: false, channels: true, pro: true, calib: true, oldPause: false, form: true }
        ]
    }

    function test_visibilityByUnitKind(data) {
        openConfigTab(data.kind, {})
        compare(item("modeBox").comboBox.model, data.modes)
        compare(item("samplingRateBox").visible, data.rate)
        compare(item("samplingModeBox").visible, data.mode)
        compare(item("channelsSection").visible, data.channels)
        compare(item("autoPauseTitle").visible, data.form)
        compare(titleShown("Zuroza configuration"), data.pro)
        compare(titleShown("IMU orientation"), data.pro)
        compare(titleShown("Custom mode configuration"), data.pro)
        compare(titleShown("Wireless sensors configuration"), data.pro)
        compare(item("heartRatePanel").visible, data.pro)
        compare(item("powerPanel").visible, data.pro)
        compare(item("calibrationPanel").visible, data.calib)
        compare(item("oldAutoPausePanel").visible, data.oldPause)
        verify(!item("firmwareUpdateLine").visible)
        verify(!item("externalTriggerPasswordField").visible)
        compare(item("ssidLine").dataTxt, "JOL-SIM")
        compare(item("deviceNameField").textField.text, "JOL-SIM")
        compare(item("productNameLine").dataTxt, deviceWindow.formattedProductName())

        // "Apply settings": a form for the two-connector and PRO units, a query otherwise.
        TestSupport.clearUnitRequests()
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.unitRequests().length > 0 })
        idle()
        compare(TestSupport.unitRequests()[0], (data.form ? "POST" : "GET") + " /config")
        compare(TestSupport.lastUnitParams("/config").configAPP, "Apply")
        compare(TestSupport.lastUnitParams("/config").Device_Name, "SIM")
    }

    function test_emptiedNameStoresTelemetry() {
        openConfigTab("v3", {})
        var tf = item("deviceNameField").textField
        tf.forceActiveFocus()
        compare(tf.text, "SIM")
        typeInto(tf, "")
        compare(conf.deviceName, "Telemetry")
        compare(tf.text, "JOL-Telemetry")
        compare(item("ssidLine").dataTxt, "JOL-Telemetry")
        // The title names the unit by the name it holds until the edited one is applied.
        compare(deviceWindow.title, "Device Info : JOL-SIM")
        typeInto(tf, "Mine+1 & co")
        compare(conf.deviceName, "Mine+1 & co")
        compare(deviceWindow.title, "Device Info : JOL-SIM")
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").configAPP === "Apply" })
        idle()
        compare(TestSupport.lastUnitParams("/config").Device_Name, "Mine+1 & co")
        tryCompare(deviceWindow, "title", "Device Info : JOL-Mine+1 & co")
        compare(TestSupport.messages(), ["The device settings were applied to the unit JOL-Mine+1 & co."])
    }

    function test_accessPointPassword_data() {
        return [
            { tag: "no default: the unit's own", setting: "", typed: "", stored: "unitpass" },
            { tag: "default set", setting: "abcdefghijkl", typed: "", stored: "abcdefghijkl" },
            { tag: "typed", setting: "abcdefghijkl", typed: "p#ss=w+rd", stored: "p#ss=w+rd" }
        ]
    }

    function test_accessPointPassword(data) {
        openConfigTab("2conn", { AP_password: "unitpass" })
        JolSettings.defaultApPassword = data.setting
        var tf = item("apPasswordField").textField
        compare(tf.echoMode, TextInput.Password)
        typeInto(tf, data.typed)
        compare(conf.AP_password, data.stored)
        compare(tf.text, data.stored)
        compare(tf.echoMode, TextInput.Password)
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").configAPP === "Apply" })
        idle()
        compare(TestSupport.lastUnitParams("/config").AP_password, data.stored)
    }

    function test_proUnitInAModeItLacks() {
        openConfigTab("pro5", { JOL_Mode: "HALTRIVE" })
        var box = item("modeBox").comboBox
        compare(box.currentIndex, -1)
        box.currentIndex = 3
        box.activated(3)
        compare(conf.jolMode, "CAR")
        compare(box.currentIndex, 3)
    }

    function test_samplingValuesOutsideTheLists() {
        openConfigTab("v3", { Sampling_Mode: "HALTRIVE", Sampling_Rate: "250" })
        compare(item("samplingModeBox").comboBox.currentIndex, -1)
        compare(item("samplingModeBox").comboBox.count, 3)
        compare(item("samplingRateBox").comboBox.currentIndex, -1)
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").configAPP === "Apply" })
        idle()
        compare(TestSupport.lastUnitParams("/config").Sampling_Rate, "250")
        compare(TestSupport.lastUnitParams("/config").Sampling_Mode, "HALTRIVE")
    }

    function test_samplingChoiceIsStoredAsTheUnitsText() {
        openConfigTab("v3", { Sampling_Mode: "DIGITAL", Sampling_Rate: "1000" })
        var rate = item("samplingRateBox").comboBox
        var mode = item("samplingModeBox").comboBox
        compare(rate.currentIndex, 0)
        rate.currentIndex = 1
        mode.currentIndex = 2
        compare(conf.samplingRate, "500")
        compare(conf.samplingMode, "PRESSURE")
    }

    function test_takenConnectorCodesAreGreyedElsewhere() {
        openConfigTab("pro5", { sensorCh1: "0x0001", sensorCh2: "0x0000", sensorCh3: "0x0000",
                                sensorCh4: "0x0000", sensorCh5: "0x0000" })
        compare(conf.sensorsCount, 5)
        for (var c = 1; c <= 8; ++c)
            compare(item("channel" + c).visible, c <= 5, "channel " + c)
        var second = item("channel2")
        second.comboBox.currentIndex = 7
        second.comboBox.activated(7)
        compare(conf.sensorCh2, 7)
        compare(second.comboBox.currentIndex, 7)
        compare(second.comboBox.displayText, UiLogic.sensorChannelFields[7])
        for (c = 1; c <= 5; ++c) {
            var model = item("channel" + c).comboBox.model
            verify(model[7].selected, "channel " + c)
            compare(model[0].selected, false)
        }
        compare(item("channel1").comboBox.currentIndex, 1)
    }

    function test_nullCustomModeShowsThePlaceholder() {
        openConfigTab("pro8", { secondaryProductName: "NULL" })
        Fixture.find(page, function (o) { return o.text === "Custom mode configuration" && o.collapsed !== undefined }).collapsed = false
        var tf = item("customModeField").textField
        tryVerify(function () { return tf.visible })
        compare(tf.text, "")
        compare(tf.placeholderText, "No custom mode defined.")
        tf.forceActiveFocus()
        leave(tf)
        compare(conf.secondaryProdName, "")
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").configAPP === "Apply" })
        idle()
        compare(TestSupport.lastUnitParams("/config").secondaryProductName, "")
    }

    function test_commandsReachTheUnit_data() {
        return [
            { tag: "HR scan", kind: "pro5", button: "hrScanButton", key: "hrScan", ask: false,
              line: "GET /config?hrScan=Scan+new (0 bytes) -> scan heart-rate sensor", reread: true, all: false },
            { tag: "power scan", kind: "pro5", button: "powerScanButton", key: "powerMeterScan", ask: false,
              line: "GET /config?powerMeterScan=Scan+new (0 bytes) -> scan power meter", reread: true, all: false },
            { tag: "calibrate", kind: "v3", button: "calibrateButton", key: "calibrateSensors", ask: false,
              line: "GET /config?calibrateSensors=calibrateSensors (0 bytes) -> calibrate sensors", reread: true, all: false },
            { tag: "reset calibration", kind: "v3", button: "resetCalibrationButton", key: "resetSensorsCalibration", ask: false,
              line: "GET /config?resetSensorsCalibration=resetSensorsCalibration (0 bytes) -> reset calibration", reread: true, all: false },
            { tag: "calibrate lite", kind: "lite", button: "calibrateButton", key: "calibrateSensors", ask: false,
              line: "GET /config?calibrateSensors=calibrateSensors (0 bytes) -> calibrate sensors", reread: true, all: false },
            { tag: "format", kind: "v3", button: "formatSdButton", key: "format_SD", ask: true,
              line: "GET /config?format_SD=Format (0 bytes) -> format card", reread: false, all: true },
            { tag: "format v2", kind: "v2", button: "formatSdButton", key: "format_SD", ask: true,
              line: "GET /config?format_SD=Format (0 bytes) -> format card", reread: false, all: true },
            { tag: "factory reset", kind: "2conn", button: "factoryResetButton", key: "factory_reset", ask: true,
              line: "GET /config?factory_reset=Factory+reset (0 bytes) -> factory reset", reread: false, all: true },
            { tag: "factory reset v2", kind: "v2", button: "factoryResetButton", key: "factory_reset", ask: true,
              line: "GET /config?factory_reset=Factory+reset (0 bytes) -> factory reset", reread: false, all: true },
            { tag: "factory reset v3", kind: "v3", button: "factoryResetButton", key: "factory_reset", ask: true,
              line: "GET /config?factory_reset=Factory+reset (0 bytes) -> factory reset", reread: false, all: true },
            { tag: "factory reset pro8", kind: "pro8", button: "factoryResetButton", key: "factory_reset", ask: true,
              line: "GET /config?factory_reset=Factory+reset (0 bytes) -> factory reset", reread: false, all: true }
        ]
    }

    // Each button's command is read back from the unit's own log, with the configuration read
    // that follows a calibration or a scan.
    function test_commandsReachTheUnit(data) {
        openConfigTab(data.kind, {})
        if (data.ask)
            TestSupport.answerQuestions(true)
        var button = item(data.button)
        var panel = button.parent
        while (panel && panel.collapsed === undefined)
            panel = panel.parent
        if (panel)
            panel.collapsed = false
        tryVerify(function () { return button.height > 0 })
        waitForRendering(deviceWindow.contentItem)
        TestSupport.clearUnitRequests()
        var clickable = button.button !== undefined ? button.button : button
        clickable.clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config")[data.key] !== undefined })
        idle()
        compare(TestSupport.questions().length, data.ask ? 1 : 0)
        var expected = [data.line]
        if (data.reread)
            expected.push("GET /jsonConfig (0 bytes) -> read configuration")
        // A format or a factory reset is followed by the reads of all the unit holds.
        if (data.all)
            expected = expected.concat(["GET /jsonBikeConfig (0 bytes) -> read bike configuration",
                                        "GET /jsonConfig (0 bytes) -> read configuration",
                                        "GET /jsonFileList (0 bytes) -> read run list"])
        tryVerify(function () { return TestSupport.unitLog().length >= expected.length }, 5000)
        var log = TestSupport.unitLog()
        compare([log[0]].concat(log.slice(1).sort()), expected)
    }

    function test_olderUnitsAutoPauseApply() {
        openConfigTab("v3", { autoPause: 0 })
        var box = item("oldAutoPauseBox").comboBox
        compare(box.currentIndex, 0)
        box.currentIndex = 2
        box.activated(2)
        compare(conf.autoPause, 0)
        item("autoPauseApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").applyAutoPause === "Apply" })
        idle()
        compare(TestSupport.lastUnitParams("/config").autoPause, "2")
        compare(conf.autoPause, 2)
    }

    // A factory reset or a card format is followed by a read of what the unit holds then, before
    // anything can be applied: "Apply settings" without an edit writes the unit's values back,
    // not those shown before. Each ends with a message above the device window.
    function test_resetOrFormatThenApply_data() {
        var reset = "The unit was reset to its factory parameters: its runs are deleted, and its configuration "
                  + "and profiles are read again."
        return [
            { tag: "reset, connector code", kind: "pro5", values: { sensorCh3: "0x0005" }, later: {},
              button: "factoryResetButton", prop: "sensorCh3", before: 5, after: 0, box: "",
              param: "sensorSelectCh3", sent: "0x0000", told: reset },
            { tag: "reset, lite auto pause", kind: "lite", values: { autoPause: 2 }, later: {},
              button: "factoryResetButton", prop: "autoPause", before: 2, after: 0, box: "oldAutoPauseBox",
              param: "", sent: "", told: reset },
            // What the unit holds changed behind the page; the format's read brings it.
            { tag: "format", kind: "pro5", values: { sensorCh3: "0x0005" }, later: { sensorCh3: "0x0007" },
              button: "formatSdButton", prop: "sensorCh3", before: 5, after: 7, box: "",
              param: "sensorSelectCh3", sent: "0x0007",
              told: "The memory card of the unit was formatted: the runs it held are deleted." }
        ]
    }

    function test_resetOrFormatThenApply(data) {
        openConfigTab(data.kind, data.values)
        compare(conf[data.prop], data.before)
        if (data.box !== "")
            compare(item(data.box).comboBox.currentIndex, data.before)
        for (var key in data.later)
            TestSupport.setUnitConfigValue(key, data.later[key])
        TestSupport.answerQuestions(true)
        var apply = item("deviceApplyButton")
        verify(apply.enabled)
        TestSupport.clearUnitRequests()
        item(data.button).clicked()
        tryVerify(function () { return TestSupport.messages().length > 0 })
        compare(TestSupport.messages(), [data.told])
        compare(TestSupport.lastMessageWindow(), deviceWindow)
        tryVerify(function () { return conf[data.prop] === data.after && apply.enabled })
        idle()
        if (data.box !== "")
            compare(item(data.box).comboBox.currentIndex, data.after)
        verify(TestSupport.unitRequests().indexOf("GET /jsonConfig") > 0)
        apply.clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").configAPP === "Apply" })
        idle()
        if (data.param !== "")
            compare(TestSupport.lastUnitParams("/config")[data.param], data.sent)
    }

    // A failed "Apply settings" is told, and the edit stays on the page through the reads that
    // follow when the link comes back; applied then, it reaches the unit and names the window.
    function test_failedApplyKeepsTheEdits_data() {
        var kept = " Your changes are kept on the page."
        return [
            { tag: "refused", fault: { status: 500 }, stop: false, cap: 0,
              told: "The settings were not applied: the unit refused them (answer 500)." + kept },
            { tag: "unit gone", fault: {}, stop: true, cap: 0,
              told: "The settings were not applied: the unit could not be reached (Connection refused)." + kept },
            { tag: "held", fault: { delayMs: 3000 }, stop: false, cap: 500,
              told: "The unit did not confirm the device settings: it did not answer within 1 s. It may or may not "
                    + "have been done." + kept }
        ]
    }

    function test_failedApplyKeepsTheEdits(data) {
        openConfigTab("pro5", {})
        deviceWindow.retryInterval = 150
        var nameField = item("deviceNameField").textField
        typeInto(nameField, "Edited")
        compare(conf.deviceName, "Edited")
        compare(deviceWindow.title, "Device Info : JOL-SIM")
        TestSupport.setLinkTimeoutCap(data.cap)
        if (data.stop)
            TestSupport.stopUnit()
        else
            TestSupport.setUnitFault("config", data.fault)
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.messages().length > 0 })
        compare(TestSupport.messages(), [data.told])
        compare(TestSupport.lastMessageWindow(), deviceWindow)
        compare(nameField.text, "JOL-Edited")

        // The link comes back; the unit's values are read, the edit stays.
        TestSupport.setLinkTimeoutCap(0)
        if (data.stop)
            verify(TestSupport.startUnit("pro5", ""))
        else
            TestSupport.clearUnitFaults()
        TestSupport.setUnitConfigValue("Battery_voltage", 42)
        TestSupport.setUnitConfigValue("Device_Name", "SIM")
        tryVerify(function () { return jolDevice.connected })
        connMgr.reciveDeviceConfig()
        tryVerify(function () { return conf.battLevel === 42 && connMgr.configRead })
        idle()
        compare(conf.deviceName, "Edited")
        compare(nameField.text, "JOL-Edited")
        compare(deviceWindow.title, "Device Info : JOL-SIM")
        item("deviceApplyButton").clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/config").Device_Name === "Edited" })
        tryCompare(deviceWindow, "title", "Device Info : JOL-Edited")
        idle()
    }

    // The older units' auto-pause panel explains itself with a list: shown as one, not as tags.
    function test_autoPauseTipShowsItsList() {
        openConfigTab("lite", {})
        var tip = item("oldAutoPausePanel").tooltipItem
        compare(tip.contentItem.textFormat, Text.StyledText)
        verify(tip.text.indexOf("<ul><li>IMU Enabled : ") > 0)
    }

    function test_calibrationLabelsFollowTheChannelCount_data() {
        return [ { tag: "lite", kind: "lite", count: 3 }, { tag: "v3", kind: "v3", count: 5 } ]
    }

    function test_calibrationLabelsFollowTheChannelCount(data) {
        openConfigTab(data.kind, { calibrationCh2: 1234 })
        compare(conf.channelsCount, data.count)
        for (var c = 1; c <= 8; ++c)
            compare(item("calibCh" + c).visible, c <= data.count, "CH" + c)
        compare(item("calibCh2").text, "CH2 : 1234")
    }
}
