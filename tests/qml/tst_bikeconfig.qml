import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The device window's bike configuration tab against the simulated unit.
TestCase {
    id: testCase
    name: "BikeConfig"
    when: windowShown

    property var window: null
    property var deviceWindow: null
    property var page: null
    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: Jol.device.connMgr
    readonly property QtObject bike: Jol.device.bikeRiderData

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
        page = deviceWindow.bikeConfigPage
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
    }

    function cleanup() {
        deviceWindow.close()
        deviceWindow.tabBar.currentIndex = 0
        TestSupport.stopUnit()
        deviceWindow.retryInterval = 10000
        TestSupport.setLinkTimeoutCap(0)
    }

    // A unit of that kind in that run mode, with the bike tab shown and read.
    function openBikeTab(kind, mode, bikeValues) {
        verify(TestSupport.startUnit(kind, ""))
        if (mode)
            TestSupport.setUnitConfigValue("JOL_Mode", mode)
        for (var key in bikeValues)
            TestSupport.setUnitBikeValue(key, bikeValues[key])
        responseSpy.clear()
        connMgr.reciveDeviceConfig()
        tryVerify(function () { return responseSpy.count > 0 && jolDevice.connected })
        deviceWindow.show()
        tryVerify(function () { return deviceWindow.visible })
        idle()
        TestSupport.clearUnitRequests()
        deviceWindow.tabBar.currentIndex = 1
        idle()
        verify(TestSupport.unitRequests().indexOf("GET /jsonBikeConfig") >= 0)
        verify(TestSupport.rendered(deviceWindow.contentItem))
    }
    function idle() {
        tryVerify(function () { return !deviceWindow.busy && !connMgr.isBusy() })
    }
    function item(name) {
        var found = Fixture.byName(page, name)
        verify(found, name)
        return found
    }
    function field(name) {
        return item(name).textField
    }
    function labelOf(name) {
        return item(name).labelTxt
    }
    // Types into a field and leaves it, as the user does.
    function typeInto(textField, text) {
        textField.forceActiveFocus()
        textField.selectAll()
        keySequence(StandardKey.Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        page.forceActiveFocus()
        verify(!textField.activeFocus)
    }
    function sectionTitles() {
        var titles = []
        for (var i = 0; i < 4; ++i) {
            var panel = item("sectionPanel" + i)
            if (panel.visible)
                titles.push(panel.title)
        }
        return titles
    }

    function test_labelsAndRowsByGenerationAndSections_data() {
        return [
            { tag: "V2 bike", kind: "v2", mode: "MTB", vehicle: "Bike setup",
              shown: ["suspTravel1", "suspTravel2", "wheelTravel2", "wheelSize1", "stemLengthField"],
              hidden: ["sensorLength1", "sensorLength2", "magnetsField", "wheelSize2", "wheelTravel1"],
              labels: { suspTravel1: "Fork suspension travel", suspTravel2: "Shock suspension travel",
                        wheelTravel2: "Rear wheel travel", wheelSize1: "wheel size" },
              panels: ["Front setup", "Rear setup"] },
            { tag: "V2 car", kind: "v2", mode: "CAR", vehicle: "Vehicle setup",
              shown: ["suspTravel1", "suspTravel2", "wheelTravel2", "wheelSize1"],
              hidden: ["sensorLength1", "suspTravel3", "suspTravel4", "wheelTravel3", "wheelSize2",
                       "stemLengthField", "stemSpacersField", "handlebarLengthField", "handlebarRiseField"],
              labels: { suspTravel1: "Front travel", suspTravel2: "Rear travel", wheelTravel2: "Wheel travel" },
              panels: ["Front setup", "Rear setup"] },
            { tag: "V3 quad", kind: "v3", mode: "QUAD", vehicle: "Vehicle setup",
              shown: ["sensorLength1", "sensorLength2", "sensorLength3", "wheelTravel1", "wheelTravel3",
                      "wheelSize2", "wheelSize3", "magnetsField", "stemLengthField", "handlebarRiseField"],
              hidden: ["sensorLength4", "suspTravel4", "wheelTravel4", "wheelSize4"],
              labels: { sensorLength1: "Front left sensor length", sensorLength2: "Front right sensor length",
                        sensorLength3: "Rear sensor length", wheelTravel1: "Front left wheel travel",
                        wheelTravel2: "Front right wheel travel", wheelTravel3: "Rear wheel travel",
                        wheelSize1: "front left wheel size", wheelSize2: "Front right wheel size",
                        wheelSize3: "Rear wheels size", suspTravel3: "Rear suspension travel" },
              panels: ["Front left setup", "Front right setup", "Rear setup"] },
            { tag: "PRO car", kind: "pro8", mode: "CAR", vehicle: "Vehicle setup",
              shown: ["sensorLength4", "suspTravel4", "wheelTravel4", "wheelSize4"],
              hidden: ["stemLengthField", "brakesModelField"].slice(0, 1),
              labels: { sensorLength3: "Rear left sensor length", wheelSize4: "Rear right wheel size",
                        wheelTravel2: "Front right wheel travel" },
              panels: ["Front left setup", "Front right setup", "Rear left setup", "Rear right setup"] }
        ]
    }

    function test_labelsAndRowsByGenerationAndSections(data) {
        openBikeTab(data.kind, data.mode)
        verify(page.scrollArea.visible)
        verify(page.buttonBar.visible)
        verify(!page.infoPanel.visible)
        compare(item("vehiclePanel").title, data.vehicle)
        for (var i = 0; i < data.shown.length; ++i)
            verify(item(data.shown[i]).visible, data.shown[i])
        for (i = 0; i < data.hidden.length; ++i)
            verify(!item(data.hidden[i]).visible, data.hidden[i])
        for (var name in data.labels)
            compare(labelOf(name), data.labels[name], name)
        compare(sectionTitles(), data.panels)
        // The second section's own wording.
        compare(item("suspCompressionHSLSthreshold1").labelTxt, "Compression H/L speed threshold")
        compare(item("suspCompressionHSLSthreshold0").labelTxt, "Compression H/S speed threshold")
        compare(item("wheelTyre1").labelTxt, data.mode === "MTB" ? "Rear tyre model" : "Tyre model")
        compare(item("suspSpring0").labelTxt, "Spring pring")
        compare(item("stemSpacersField").labelTxt, "Step spacers")
        compare(item("riderWeightField").labelTxt, "Rider/plot weight")
    }

    function test_runModesWithoutSectionsShowOnlyTheInformation_data() {
        return [ { tag: "HALTRIVE", mode: "HALTRIVE" }, { tag: "OPEN", mode: "OPEN" } ]
    }

    function test_runModesWithoutSectionsShowOnlyTheInformation(data) {
        openBikeTab("v3", data.mode)
        compare(bike.suspCounter, 0)
        verify(page.infoPanel.visible)
        compare(page.infoPanel.text, "Notes aren't available in " + data.mode + " mode.")
        verify(!page.scrollArea.visible)
        verify(!page.buttonBar.visible)
    }

    function test_fieldsShowTheUnitsProfile() {
        openBikeTab("v3", "MTB", { location: "Les Gets", suspTravel1: "160.50", suspSensorLength2: "n/a",
                                   suspModel2: "Lyrik <b>Ultimate</b>" })
        compare(field("locationField").text, "Les Gets")
        compare(field("riderNameField").text, "Rider")
        // A number shows as a number; text that is none shows an empty field.
        compare(field("suspTravel1").text, "160.5")
        compare(field("sensorLength2").text, "")
        compare(field("suspModel1").text, "Lyrik <b>Ultimate</b>")
    }

    function test_wheelSizeSelector() {
        openBikeTab("v3", "MTB", { wheelSize1: "27.5", wheelSize2: "28" })
        var front = item("wheelSize1")
        var rear = item("wheelSize2")
        compare(front.comboBox.currentIndex, 1)
        verify(!front.customSizeVisible)
        compare(front.children[0].labelTxt, "Front wheel size (in)")
        compare(rear.comboBox.currentIndex, 5)
        verify(rear.customSizeVisible)
        compare(rear.customField.textField.text, "28")
        compare(rear.children[0].labelTxt, "Rear wheel size")

        // Choosing "Custom" stores 0 and opens the custom field with it.
        front.comboBox.currentIndex = 5
        front.comboBox.activated(5)
        compare(bike.suspWheelSection[0].wheelSize, "0")
        verify(front.customSizeVisible)
        compare(front.customField.textField.text, "0")

        // A preset typed as a custom size selects it; another size stays custom.
        typeInto(rear.customField.textField, "26")
        compare(bike.suspWheelSection[1].wheelSize, "26")
        compare(rear.comboBox.currentIndex, 2)
        verify(!rear.customSizeVisible)
        typeInto(front.customField.textField, "24.5")
        compare(bike.suspWheelSection[0].wheelSize, "24.5")
        compare(front.comboBox.currentIndex, 5)
        front.comboBox.currentIndex = 0
        front.comboBox.activated(0)
        compare(bike.suspWheelSection[0].wheelSize, "29")
    }

    function test_inputLimits_data() {
        return [
            { tag: "weight: a fourth digit", name: "riderWeightField", typed: "1234", shown: "123", stored: "123", section: -1, prop: "riderWeight" },
            { tag: "weight: two digits", name: "riderWeightField", typed: "72", shown: "72", stored: "72", section: -1, prop: "riderWeight" },
            { tag: "name: letters only", name: "riderNameField", typed: "Ann Lee", shown: "AnnLee", stored: "AnnLee", section: -1, prop: "riderName" },
            { tag: "travel: a fourth decimal", name: "suspTravel1", typed: "160.1234", shown: "160.123", stored: "160.123", section: 0, prop: "suspTravel" },
            { tag: "travel: emptied", name: "suspTravel2", typed: "", shown: "", stored: "", section: 1, prop: "suspTravel" },
            { tag: "travel: trailing point", name: "wheelTravel2", typed: "150.", shown: "150", stored: "150", section: 1, prop: "wheelTravel" },
            { tag: "magnets", name: "magnetsField", typed: "2", shown: "2", stored: "2", section: -1, prop: "wheelMagnets" },
            // Six digits at most: 23 of them would reach the unit as "1.2345678901234568e+22".
            { tag: "travel: 23 digits", name: "suspTravel1", typed: "12345678901234567890123", shown: "123456", stored: "123456", section: 0, prop: "suspTravel" },
            { tag: "magnets: 23 digits", name: "magnetsField", typed: "11111111111111111111111", shown: "111111", stored: "111111", section: -1, prop: "wheelMagnets" },
            { tag: "sensor length: seven digits and decimals", name: "sensorLength1", typed: "1234567.25", shown: "123456.25", stored: "123456.25", section: 0, prop: "suspSensorLength" }
        ]
    }

    function test_inputLimits(data) {
        openBikeTab("v3", "MTB")
        var tf = field(data.name)
        typeInto(tf, data.typed)
        var target = data.section < 0 ? bike : bike.suspWheelSection[data.section]
        compare(target[data.prop], data.stored)
        compare(tf.text, data.shown)
    }

    function test_profiles() {
        openBikeTab("v3", "MTB")
        var box = item("profilesBox").comboBox
        var deleteButton = item("deleteProfileButton")
        compare(bike.riderProfiles, ["Default"])
        compare(box.currentIndex, 0)
        verify(deleteButton.enabled)

        // New: the unit copies the current profile and loads it; the combo follows.
        TestSupport.clearUnitRequests()
        item("newProfileButton").clicked()
        tryVerify(function () { return bike.riderProfiles.length === 2 })
        idle()
        compare(box.currentIndex, 1)
        compare(box.currentText, "Profile 2")

        // A change applied to the new profile, then the first one chosen again.
        typeInto(field("locationField"), "Finale")
        page.applyButton.clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/bike").configBike === "Apply" })
        idle()
        TestSupport.clearUnitRequests()
        box.currentIndex = 0
        box.activated(0)
        tryVerify(function () { return bike.currentRiderProfile === "Default" })
        idle()
        compare(TestSupport.lastUnitParams("/bike").riderProfiles, "Default")
        compare(box.currentIndex, 0)
        compare(field("locationField").text, "")
        box.currentIndex = 1
        box.activated(1)
        tryVerify(function () { return bike.currentRiderProfile === "Profile 2" })
        idle()
        compare(field("locationField").text, "Finale")

        // Delete asks first; with no profile left the button is off and nothing is current.
        TestSupport.answerQuestions(true)
        deleteButton.clicked()
        tryVerify(function () { return bike.riderProfiles.length === 1 })
        idle()
        compare(TestSupport.questions().length, 1)
        deleteButton.clicked()
        tryVerify(function () { return bike.riderProfiles.length === 0 })
        idle()
        compare(TestSupport.unitProfileNames(), [])
        verify(!deleteButton.enabled)
        compare(box.currentIndex, -1)
    }

    function test_applySendsTheEditsAsTyped() {
        openBikeTab("v3", "MTB")
        typeInto(field("locationField"), "a+b&c=d#e f")
        typeInto(field("suspModel0"), "Fox 38")
        var notes = item("bikeNotesArea")
        notes.forceActiveFocus()
        notes.text = "line 1\nline 2 100%"
        page.forceActiveFocus()
        compare(bike.notes, "line 1\nline 2 100%")
        TestSupport.clearUnitRequests()
        page.applyButton.clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/bike").configBike === "Apply" })
        idle()
        var sent = TestSupport.lastUnitParams("/bike")
        compare(sent.location, "a+b&c=d#e f")
        compare(sent.suspModel1, "Fox 38")
        compare(sent.notes, "line 1\nline 2 100%")
        compare(sent.riderName, "Rider")
    }

    // A failed "Apply settings" is told, and the edit stays through the reads that follow when
    // the link comes back, until it is applied.
    function test_failedApplyKeepsTheEdits_data() {
        var kept = " Your changes are kept on the page."
        return [
            { tag: "refused", fault: { status: 500 }, stop: false,
              told: "The settings were not applied: the unit refused them (answer 500)." + kept },
            { tag: "unit gone", fault: {}, stop: true,
              told: "The settings were not applied: the unit could not be reached (Connection refused)." + kept }
        ]
    }

    function test_failedApplyKeepsTheEdits(data) {
        openBikeTab("v3", "MTB")
        deviceWindow.retryInterval = 150
        typeInto(field("locationField"), "Finale")
        if (data.stop)
            TestSupport.stopUnit()
        else
            TestSupport.setUnitFault("bike", data.fault)
        page.applyButton.clicked()
        tryVerify(function () { return TestSupport.messages().length > 0 })
        compare(TestSupport.messages(), [data.told])
        compare(field("locationField").text, "Finale")

        if (data.stop)
            verify(TestSupport.startUnit("v3", ""))
        else
            TestSupport.clearUnitFaults()
        TestSupport.setUnitBikeValue("model", "Trail 27")
        tryVerify(function () { return jolDevice.connected })
        connMgr.reciveBikeRiderConfig()
        tryVerify(function () { return bike.model === "Trail 27" && connMgr.bikeConfigRead })
        idle()
        compare(field("locationField").text, "Finale")
        compare(field("modelField").text, "Trail 27")
        page.applyButton.clicked()
        tryVerify(function () { return TestSupport.lastUnitParams("/bike").location === "Finale" })
        idle()
    }

    function test_deleteModificationsBringsBackTheUnitsValues() {
        openBikeTab("v3", "MTB")
        typeInto(field("locationField"), "Elsewhere")
        typeInto(field("suspTravel1"), "99")
        compare(bike.location, "Elsewhere")
        TestSupport.clearUnitRequests()
        page.discardButton.clicked()
        tryVerify(function () { return TestSupport.unitRequests().indexOf("GET /jsonBikeConfig") >= 0 })
        idle()
        compare(bike.location, "")
        compare(field("locationField").text, "")
        compare(field("suspTravel1").text, "160")
        compare(TestSupport.lastUnitParams("/bike"), {})
    }
}
