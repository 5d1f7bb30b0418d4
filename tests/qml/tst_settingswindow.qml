import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The settings window of the real main window: fields write through at once, OK and Apply
// write the store, Cancel keeps or reverts.
TestCase {
    id: testCase
    name: "SettingsWindow"
    when: windowShown

    property var window: null
    property var page: null
    property var settings: null

    SignalSpy {
        id: viewCycleSpy
        target: JolSM
        signalName: "updateViewCycle"
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        settings = Fixture.find(page, function (o) { return o.objectName === "settingsWindow" })
        verify(settings)
        // Start from the defaults, written to the store.
        Palette.resetPalette()
        Palette.saveCurrentPalette()
        JolSettings.writeSettings()
    }

    function cleanupTestCase() {
        // The offscreen platform's note about native dialogs is not ours.
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                && w.indexOf("QBackingStore::flush() called for") !== 0
        }), [])
        settings.close()
        window.destroy()
    }

    function init() {
        settings.show()
        tryVerify(function () { return settings.visible })
        // The buttons sit at the bottom once the window's layout has run.
        tryVerify(function () {
            return button("settingsOk").mapToItem(null, 0, 0).y > settings.height / 2
        })
    }

    function cleanup() {
        settings.cancelQuestion.close()
        settings.close()
    }

    function button(name) {
        return Fixture.byName(settings.contentItem, name)
    }

    function sensorField(property) {
        return Fixture.byName(settings.pageSensors, "sensor_" + property)
    }

    function shot(window, name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(window, path), path)
    }

    function typeInto(textField, text) {
        Fixture.typeInto(testCase, settings, textField, text)
    }

    function test_openedFromTheMenuAndTheSideBar() {
        settings.close()
        var menuBar = window.menuBar
        Fixture.menuEntry(menuBar, "Settings").triggered()
        tryVerify(function () { return settings.visible })
        verify(settings.width >= 800)
        verify(settings.height >= 600)
        settings.close()
        var sideBar = Fixture.byName(page, "sideBar")
        var item = Fixture.find(sideBar, function (o) { return o.text === "Settings" && o.btnIcon === "settings" })
        mouseClick(item)
        tryVerify(function () { return settings.visible })
    }

    function test_sensorFieldWritesWhileTyping() {
        settings.pageButtons[1].checked = true
        compare(settings.pageStack.currentIndex, 1)
        var field = sensorField("forkSensorLength_MTB")
        verify(field)
        typeInto(field.textField, "95")
        compare(JolSettings.forkSensorLength_MTB, 95)
        typeInto(field.textField, "2105")
        // A fourth digit cannot be typed.
        compare(field.textField.text, "210")
        compare(JolSettings.forkSensorLength_MTB, 210)
        shot(settings, "settings-sensors")
    }

    function test_applyWritesTheStoreAndCancelKeepsMemoryOnly() {
        settings.pageButtons[1].checked = true
        var field = sensorField("shockSensorLength_MX")
        typeInto(field.textField, "123")
        mouseClick(button("settingsApply"))
        verify(settings.visible)
        typeInto(field.textField, "321")
        compare(JolSettings.shockSensorLength_MX, 321)
        // No colour changed: Cancel closes at once and the edit stays in memory only.
        verify(!Palette.paletteUnsaved)
        mouseClick(button("settingsCancel"))
        tryVerify(function () { return !settings.visible })
        verify(!settings.discardQuestionAsked)
        compare(JolSettings.shockSensorLength_MX, 321)
        JolSettings.loadSettings()
        compare(JolSettings.shockSensorLength_MX, 123)
    }

    function test_cancelAfterColourChangeAsksAndRevertsOnYes() {
        settings.pageButtons[2].checked = true
        var saved = Palette.susp1
        Palette.susp1 = "#123456"
        verify(Palette.paletteUnsaved)
        mouseClick(button("settingsCancel"))
        verify(settings.discardQuestionAsked)
        verify(settings.visible)
        // No: the edit stays and the window stays open.
        settings.cancelQuestion.no()
        settings.cancelQuestion.close()
        verify(!settings.discardQuestionAsked)
        verify(settings.visible)
        verify(Qt.colorEqual(Palette.susp1, "#123456"), "" + Palette.susp1)
        mouseClick(button("settingsCancel"))
        verify(settings.discardQuestionAsked)
        settings.cancelQuestion.yes()
        tryVerify(function () { return !settings.visible })
        compare(Palette.susp1, saved)
    }

    function test_okSavesThePaletteAndRedraws() {
        settings.pageButtons[2].checked = true
        Palette.susp2 = "#abcdef"
        viewCycleSpy.clear()
        mouseClick(button("settingsOk"))
        tryVerify(function () { return !settings.visible })
        compare(viewCycleSpy.count, 1)
        verify(!Palette.paletteUnsaved)
        Palette.susp2 = "#000001"
        Palette.loadPalette()
        verify(Qt.colorEqual(Palette.susp2, "#abcdef"), "" + Palette.susp2)
        Palette.resetPalette()
        Palette.saveCurrentPalette()
    }

    function test_applyOnAxisScalePageRedrawsWithoutColourChange() {
        settings.pageButtons[3].checked = true
        verify(!Palette.paletteUnsaved)
        viewCycleSpy.clear()
        mouseClick(button("settingsApply"))
        compare(viewCycleSpy.count, 1)
        settings.pageButtons[1].checked = true
        viewCycleSpy.clear()
        mouseClick(button("settingsApply"))
        compare(viewCycleSpy.count, 0)
    }

    function test_axisScaleEntry_data() {
        return [
            { tag: "imu max negative", item: "custom_internalImu_enabled", field: "maxField", text: "-5", property: "internalImu_max", expected: 100 },
            { tag: "imu max inside", item: "custom_internalImu_enabled", field: "maxField", text: "42.5", property: "internalImu_max", expected: 42.5 },
            { tag: "200g max above", item: "custom_externalAcc1Axis_200g_enabled", field: "maxField", text: "250", property: "externalAcc1Axis_200g_max", expected: 200 },
            { tag: "200g min positive", item: "custom_externalAcc1Axis_200g_enabled", field: "minField", text: "3", property: "externalAcc1Axis_200g_min", expected: -200 },
            { tag: "velo min inside", item: "custom_suspVelo_enabled", field: "minField", text: "-2500", property: "suspVelo_min", expected: -2500 },
            { tag: "velo min below", item: "custom_suspVelo_enabled", field: "minField", text: "-20000", property: "suspVelo_min", expected: -10000 },
            { tag: "100g sixth decimal refused", item: "custom_externalAcc1Axis_100g_enabled", field: "maxField", text: "1.123456", property: "externalAcc1Axis_100g_max", expected: 1.12345 }
        ]
    }

    function test_axisScaleEntry(data) {
        settings.pageButtons[3].checked = true
        var item = Fixture.byName(settings.pageAxisScale, "axisScale_" + data.item)
        verify(item)
        if (!item.checkBox.checked)
            item.checkBox.toggle(), item.checkBox.toggled()
        verify(JolSettings[data.item])
        var field = item[data.field]
        verify(field.enabled)
        typeInto(field, data.text)
        keyClick(Qt.Key_Return)
        compare(JolSettings[data.property], data.expected)
        shot(settings, "settings-axis-scale")
    }

    function test_incompleteAxisEntryChangesNothing() {
        settings.pageButtons[3].checked = true
        var item = Fixture.byName(settings.pageAxisScale, "axisScale_custom_internalImu_enabled")
        if (!item.checkBox.checked)
            item.checkBox.toggle(), item.checkBox.toggled()
        JolSettings.internalImu_min = -7
        typeInto(item.minField, "-")
        keyClick(Qt.Key_Return)
        compare(JolSettings.internalImu_min, -7)
    }

    function test_paletteSectionsFollowTheChannels() {
        settings.pageButtons[2].checked = true
        var brakes = Fixture.find(settings.pagePalette, function (o) { return o.title === "Brakes" })
        verify(brakes)
        ChartsVisibMgr.brake1 = false
        ChartsVisibMgr.brake2 = true
        ChartsVisibMgr.visibilityChanged()
        verify(!brakes.visible)
        ChartsVisibMgr.brake1 = true
        ChartsVisibMgr.visibilityChanged()
        verify(brakes.visible)
        var pickerRow = Fixture.byName(settings.pagePalette, "paletteRow_susp1")
        verify(pickerRow)
        compare(pickerRow.mainRunSection.pickerColor, Palette.susp1)
        pickerRow.mainRunSection.colorChoosed("#00ff00")
        verify(Qt.colorEqual(Palette.susp1, "#00ff00"), "" + Palette.susp1)
        pickerRow.mainRunSection.resetColor()
        verify(!Qt.colorEqual(Palette.susp1, "#00ff00"))
        pickerRow.compRunSection.colorChoosed("#0000ff")
        verify(Qt.colorEqual(Palette.comp_susp1, "#0000ff"), "" + Palette.comp_susp1)
        shot(settings, "settings-palette")
        Palette.resetPalette()
        Palette.saveCurrentPalette()
    }

    function test_generalPageHidesLanguageAndShowsRunsFolder() {
        settings.pageButtons[0].checked = true
        var panel = Fixture.find(settings.pageGeneral, function (o) { return o.title === "General settings" })
        verify(panel)
        verify(!panel.visible)
        var field = Fixture.byName(settings.pageGeneral, "defaultRunsRootPathField")
        compare(field.text, JolSettings.defaultRunsRootPath)
        shot(settings, "settings-general")
    }

    SignalSpy {
        id: openedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }

    // The sensors page says which runs its lengths reach and when: runs of units before V3,
    // when opened; such a run open now is named, as it keeps the lengths it was opened with.
    function test_sensorLengthsSayWhenTheyApply_data() {
        return [
            { tag: "an older unit's run open", kind: "v2-mtb", name: "Older ride", open: ["Older ride, open now, was recorded by a unit before V3 in MTB mode: it keeps the sensor lengths it was opened with until it is opened again."] },
            { tag: "a V3 run open", kind: "v3-mtb", name: "Newer ride", open: [] }
        ]
    }
    function test_sensorLengthsSayWhenTheyApply(data) {
        var folder = TestSupport.makeFolder("settings " + data.kind)
        var path = TestSupport.writeRun(folder, data.name, data.kind, 3000, "ride")
        verify(path !== "")
        openedSpy.clear()
        Fixture.byName(page, "sideBar").runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
        openedSpy.wait(60000)
        tryVerify(function () { return Jol.run.mainData.isOpen })
        settings.pageButtons[1].checked = true
        var note = Fixture.byName(settings.pageSensors, "sensorLengthsNote")
        verify(note && note.visible)
        compare(note.text, "These lengths are read by runs of units before V3, whose notes hold no sensor lengths, when such a run is opened. Runs of V3 units use the lengths written in their notes: these fields have no effect on them.")
        // A length changed with the run open.
        var field = sensorField("shockSensorLength_MTB")
        var before = JolSettings.shockSensorLength_MTB
        typeInto(field.textField, "95")
        compare(JolSettings.shockSensorLength_MTB, 95)
        var shown = []
        for (var i = 0; i < 2; ++i) {
            var line = Fixture.byName(settings.pageSensors, "sensorLengthsOpenRun" + i)
            if (line && line.visible)
                shown.push(line.text)
        }
        compare(shown, data.open)
        JolSettings.shockSensorLength_MTB = before
    }
}
