import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "qrc:/SourceCode/QML/DeviceWindow/ControlComponents"

// The small controls of the device window's pages.
TestCase {
    id: testCase
    name: "DeviceControls"
    when: windowShown
    width: 800
    height: 600

    // The test case itself is never shown; the controls live here.
    Item {
        id: host
        parent: testCase.parent
        width: 800
        height: 600
    }

    readonly property string root: "qrc:/SourceCode/QML/DeviceWindow/ControlComponents/"

    function create(path, props) {
        var component = Qt.createComponent(root + path + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        var object = component.createObject(host, props)
        verify(object, "not created")
        return object
    }

    function channelModel(taken) {
        var list = []
        for (var i = 0; i < 54; ++i)
            list.push({ indexData: i, selected: taken.indexOf(i) >= 0 })
        return list
    }

    function test_everyControlLoadsCleanly_data() {
        return [
            { tag: "HorizontalEmptySpacer", props: {} },
            { tag: "HorizontalSpacer", props: {} },
            { tag: "ChanelItem", props: { text: "CH1" } },
            { tag: "NoteLabel", props: { text: "A note", txtItalic: false } },
            { tag: "LabeledItem", props: { labelTxt: "Label" } },
            { tag: "PanelTitleOnly", props: { text: "Title" } },
            { tag: "CollapsiblePanelTitleOnly", props: { text: "Title" } },
            { tag: "C_ProgressBar", props: { value: 0.5 } },
            { tag: "C_CheckBoxOnly", props: { checked: true } },
            { tag: "LabeledTextField_Unit", props: { labelTxt: "Length" } },
            { tag: "LabeledComboBox_SensorChannel", props: { labelTxt: "Channel 1" } },
            { tag: "LabeledCombobox_ImuOrientation", props: { labelTxt: "Front" } },
            { tag: "Base_TakenChoicesSelector", props: { labelTxt: "Choice" } }
        ]
    }

    function test_everyDocumentOfTheFolderIsListed() {
        var listed = test_everyControlLoadsCleanly_data().map(function (row) { return row.tag })
        listed.sort()
        compare(TestSupport.documentsIn(":/SourceCode/QML/DeviceWindow/ControlComponents"), listed)
    }

    function test_everyControlLoadsCleanly(data) {
        TestSupport.clearWarnings()
        var object = create(data.tag, data.props)
        waitForRendering(host)
        object.destroy()
        wait(0)
        compare(TestSupport.warnings(), [])
    }

    function test_sensorChannelShowsTheChannelNameOfItsIndex_data() {
        return [
            { tag: "not assigned", finalIndex: 0, text: UiLogic.sensorChannelFields[0] },
            { tag: "suspension 2", finalIndex: 2, text: UiLogic.sensorChannelFields[2] },
            { tag: "wired trigger", finalIndex: 53, text: UiLogic.sensorChannelFields[53] },
            // An orientation or code that is not in the list: no entry, no text.
            { tag: "none", finalIndex: -1, text: "" }
        ]
    }

    function test_sensorChannelShowsTheChannelNameOfItsIndex(data) {
        var selector = create("LabeledComboBox_SensorChannel",
                              { labelTxt: "Channel", finalIndex: data.finalIndex })
        selector.comboBox.model = channelModel([])
        compare(selector.comboBox.currentIndex, data.finalIndex)
        compare(selector.comboBox.displayText, data.text)
        selector.destroy()
    }

    function test_orientationWithoutCurrentEntry() {
        var selector = create("LabeledCombobox_ImuOrientation", { labelTxt: "Front", finalIndex: -1 })
        selector.comboBox.model = [{ indexData: 0, selected: false }, { indexData: 1, selected: true }]
        compare(selector.comboBox.currentIndex, -1)
        compare(selector.comboBox.displayText, "")
        selector.finalIndex = 1
        compare(selector.comboBox.displayText, "X")
        selector.destroy()
    }

    // The page stores the choice (finalIndex follows it), then rebuilds the options.
    function test_choiceSurvivesModelReplacement() {
        var selector = create("LabeledComboBox_SensorChannel", { labelTxt: "Channel", finalIndex: 0 })
        selector.comboBox.model = channelModel([3])
        selector.comboBox.currentIndex = 7
        selector.finalIndex = 7
        selector.comboBox.model = channelModel([3, 7])
        compare(selector.comboBox.currentIndex, 7)
        compare(selector.comboBox.displayText, UiLogic.sensorChannelFields[7])
        selector.destroy()
    }

    function test_takenEntriesAreGreyedUnlessCurrent() {
        var selector = create("LabeledCombobox_ImuOrientation", { labelTxt: "Front", finalIndex: 2 })
        selector.comboBox.model = [
            { indexData: 0, selected: true }, { indexData: 1, selected: false },
            { indexData: 2, selected: true }, { indexData: 3, selected: false },
            { indexData: 4, selected: false }, { indexData: 5, selected: false }
        ]
        selector.comboBox.popup.open()
        tryVerify(function () { return selector.comboBox.popup.opened })
        var list = selector.comboBox.popup.contentItem
        tryVerify(function () { return list.itemAtIndex(5) !== null })
        var taken = list.itemAtIndex(0)
        var current = list.itemAtIndex(2)
        var free = list.itemAtIndex(1)
        verify(!taken.enabled)
        compare(taken.opacity, 0.4)
        verify(current.enabled)
        verify(current.highlighted)
        compare(current.opacity, 1)
        verify(free.enabled)
        compare(free.contentItem.text, "X")
        compare(current.contentItem.text, "-Y")
        // Clicking a taken entry chooses nothing.
        mouseClick(taken)
        compare(selector.comboBox.currentIndex, 2)
        if (selector.comboBox.popup.opened)
            selector.comboBox.popup.close()
        selector.destroy()
    }

    function test_hiddenChanelItemTakesNoHeight() {
        var component = Qt.createQmlObject(
            'import QtQuick 2.15; import QtQuick.Layouts 1.15; '
            + 'import "qrc:/SourceCode/QML/DeviceWindow/ControlComponents"; '
            + 'RowLayout { width: 300; ChanelItem { id: a; text: "CH1" } ChanelItem { id: b; text: "CH2" } '
            + 'property alias first: a; property alias second: b }', host)
        verify(component.first.implicitHeight > 0)
        compare(component.first.Layout.preferredHeight, component.first.implicitHeight)
        component.first.visible = false
        compare(component.first.implicitHeight, 0)
        compare(component.first.Layout.preferredHeight, 0)
        component.second.visible = false
        tryCompare(component, "implicitHeight", 0)
        component.second.visible = true
        tryVerify(function () { return component.implicitHeight > 0 })
        component.destroy()
    }

    function test_checkBoxOnlyShowsItsState_data() {
        return [
            { tag: "unchecked", state: Qt.Unchecked, fill: Palette.none, iconShown: false },
            { tag: "partly", state: Qt.PartiallyChecked, fill: Palette.accent, iconShown: true, icon: "minus" },
            { tag: "checked", state: Qt.Checked, fill: Palette.accent, iconShown: true, icon: "check" }
        ]
    }

    function test_checkBoxOnlyShowsItsState(data) {
        var box = create("C_CheckBoxOnly", { tristate: true, checkState: data.state })
        var indicator = box.indicator
        compare(indicator.width, 26)
        compare(indicator.radius, 5)
        compare(indicator.border.width, 2)
        tryCompare(indicator, "color", data.fill)
        var icon = indicator.children[0]
        tryCompare(icon, "opacity", data.iconShown ? 1 : 0)
        if (data.iconShown)
            compare(String(icon.source), UiSettings.iconsPath + data.icon + ".svg")
        box.destroy()
    }

    function test_collapsibleTitleTogglesOnClick() {
        var title = create("CollapsiblePanelTitleOnly", { text: "Sensors", width: 300 })
        verify(title.collapsed)
        mouseClick(title)
        verify(!title.collapsed)
        mouseClick(title)
        verify(title.collapsed)
        title.destroy()
    }

    function test_progressBarFillsItsShare() {
        var bar = create("C_ProgressBar", { from: 0, to: 3.3, value: 1.65, width: 204 })
        waitForRendering(host)
        var fill = bar.contentItem.children[0]
        compare(fill.width, bar.contentItem.width / 2)
        compare(bar.background.height, 8)
        compare(fill.height, 6)
        bar.destroy()
    }

    function test_textFieldWithUnit() {
        var row = create("LabeledTextField_Unit", { labelTxt: "Travel", unit: "mm" })
        compare(row.textField.placeholderText, "Travel")
        compare(row.label.text, "Travel")
        verify(row.label.font.bold)
        row.unit = "kg"
        compare(row.children[0].children[1].text, " (kg)")
        row.destroy()
    }
}
