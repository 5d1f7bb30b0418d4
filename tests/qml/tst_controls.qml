import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "qrc:/SourceCode/QML/CustomControls/Basics"
import "qrc:/SourceCode/QML/CustomControls/Advanced"
import "qrc:/SourceCode/QML/CustomControls/TopMenuBar"
import "qrc:/SourceCode/QML/CustomControls/Containers"
import "qrc:/SourceCode/QML/CustomControls/LabeledControls"
import "qrc:/SourceCode/QML/CustomControls/Settings"
import "qrc:/SourceCode/QML/CustomControls/Custom"

TestCase {
    id: testCase
    name: "Controls"
    when: windowShown
    width: 800
    height: 600

    // Names some controls take from the documents that use them.
    property bool colorPickerInstanceIsOpen: false
    property rect plotArea: Qt.rect(20, 30, 400, 200)
    property alias axis: testAxis
    QtObject {
        id: jolMainRun
        property bool isOpen: true
    }
    JolAxis {
        id: testAxis
        axisMin: 0
        axisMax: 100
    }

    // The test case itself is never shown; controls that are hovered or clicked live here.
    Item {
        id: stage
        parent: testCase.parent
        width: 800
        height: 600
    }

    function create(source, properties) {
        var object = Qt.createQmlObject(
                    "import QtQuick 2.15; import QtQuick.Controls 2.15; import JolTypes 1.0;"
                    + " import \"qrc:/SourceCode/QML/CustomControls\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/Basics\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/Advanced\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/TopMenuBar\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/Containers\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/LabeledControls\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/Settings\";"
                    + " import \"qrc:/SourceCode/QML/CustomControls/Custom\"; " + source,
                    stage, "inline")
        for (var key in properties)
            object[key] = properties[key]
        return object
    }

    // The tooltip a control declares as one of its children.
    function toolTipOf(control) {
        for (var i = 0; i < control.data.length; ++i) {
            var child = control.data[i]
            if (child && child.hasOwnProperty("capitalization") && child.hasOwnProperty("delay"))
                return child
        }
        return null
    }

    function init() {
        TestSupport.clearWarnings()
        mouseMove(stage, 790, 590)
    }
    function cleanup() {
        for (var i = stage.children.length - 1; i >= 0; --i)
            stage.children[i].destroy()
        wait(0)
        // The offscreen platform's own remark when a native dialog opens is no QML warning.
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
    }

    // Run names, rider names and unit names reach these controls: markup in them is shown as
    // typed, never interpreted.
    function test_outsideTextsArePlain_data() {
        return [
            { tag: "C_Text", source: "C_Text {}", item: function (o) { return o } },
            { tag: "LabeledData value", source: "LabeledData { width: 300 }", item: function (o) { return o.dataTextItem } },
            { tag: "LabeledData label", source: "LabeledData { width: 300 }", item: function (o) { return o.label } },
            { tag: "C_Button", source: "C_Button {}", item: function (o) { return o.contentItem } },
            { tag: "C_ComboBox", source: "C_ComboBox {}", item: function (o) { return o.contentItem } },
            { tag: "C_ToolTip", source: "C_ToolTip {}", item: function (o) { return o.contentItem } },
            { tag: "C_TextArea", source: "C_TextArea {}", item: function (o) { return o } }
        ]
    }
    function test_outsideTextsArePlain(data) {
        var object = create(data.source, {})
        compare(data.item(object).textFormat, Text.PlainText)
    }

    function test_iconsRenderAtTheirShownSize() {
        var unsized = create("ColouredImage { source: toSvg(\"check\") }", {})
        verify(unsized.implicitWidth > 0)
        var sized = create("ColouredImage { width: 48; height: 48; source: toSvg(\"check\") }", {})
        compare(sized.sourceSize, Qt.size(48, 48))
        sized.width = 0
        wait(0)
    }

    function test_buttonTooltipOnlyWhenElidedOrSet_data() {
        return [
            { tag: "text fits", text: "Go", tooltipText: "", expected: "" },
            { tag: "text fits, tooltip set", text: "Go", tooltipText: "Start", expected: "Start" },
            { tag: "text elided", text: "A rather long button caption that cannot fit", tooltipText: "",
              expected: "A rather long button caption that cannot fit" }
        ]
    }
    function test_buttonTooltipOnlyWhenElidedOrSet(data) {
        var button = create("C_Button { width: 80; height: 30 }", { text: data.text, tooltipText: data.tooltipText })
        var tip = toolTipOf(button)
        compare(tip.delay, 200)
        mouseMove(button, 40, 15)
        tryCompare(button, "hovered", true)
        if (data.expected === "") {
            wait(300)
            compare(tip.visible, false)
        } else {
            tryCompare(tip, "visible", true, 1000)
            compare(tip.text, data.expected)
        }
    }

    function test_tabButtonTooltipWhenTextDoesNotFit_data() {
        return [
            { tag: "fits", width: 300, shown: false },
            { tag: "too narrow", width: 60, shown: true }
        ]
    }
    function test_tabButtonTooltipWhenTextDoesNotFit(data) {
        var tab = create("C_TabButton { height: 30; text: \"main run view\" }", { width: data.width })
        var tip = toolTipOf(tab)
        compare(tip.capitalization, Font.Capitalize)
        mouseMove(tab, 20, 15)
        tryCompare(tab, "hovered", true)
        if (data.shown) {
            tryCompare(tip, "visible", true, 1000)
        } else {
            wait(200)
            compare(tip.visible, false)
        }
    }

    function test_collapsibleColumnHidesAtZeroHeight() {
        var column = create("CollapsibleColumn { width: 200; Rectangle { width: 10; height: 40 } }", {})
        compare(column.height, 42)
        compare(column.visible, true)
        column.collapsed = true
        tryCompare(column, "visible", false, 2000)
        compare(column.height, 0)
    }

    function test_highlightedButtonSwapsIdleAndHoverColours() {
        var normal = create("C_Button { width: 80; height: 30; text: \"a\" }", {})
        var highlighted = create("C_Button { x: 100; width: 80; height: 30; text: \"b\"; highlighted: true }", {})
        compare(normal.backgroundColor, Palette.grey)
        compare(highlighted.backgroundColor, Palette.accent)
        compare(normal.textColor, Palette.foreground)
        compare(highlighted.textColor, Palette.background)
        mouseMove(normal, 10, 10)
        tryCompare(normal, "hovered", true)
        compare(normal.backgroundColor, Palette.accent)
        mouseMove(highlighted, 10, 10)
        tryCompare(highlighted, "hovered", true)
        compare(highlighted.backgroundColor, Palette.grey)
        compare(highlighted.textColor, Palette.foreground)
    }

    function test_partiallyCheckedBoxShowsFilledBoxAndCheck() {
        var box = create("C_CheckBox { text: \"x\"; tristate: true; checkState: Qt.PartiallyChecked }", {})
        compare(box.indicator.color, Palette.accent)
        compare(box.indicator.width, 22)
        var check = box.indicator.children[0]
        tryCompare(check, "opacity", 1)
        box.checkState = Qt.Unchecked
        tryCompare(check, "opacity", 0)
        compare(box.indicator.color, Palette.none)
    }

    function test_progressButton() {
        var button = create("C_ProgressButton { width: 200; height: 30; text: \"Download\"; progressValue: 50 }", {})
        var bar = button.background.children[0]
        compare(bar.width, 100)
        button.enabled = false
        compare(button.contentItem.opacity, 1)
        compare(button.contentItem.color, Palette.background)
        button.progressValue = 0
        compare(button.contentItem.opacity, 0.6)
        compare(bar.width, 0)
        compare(button.contentItem.color, Palette.foreground)
    }

    function test_menuItemShortcutWorksWhileMenuIsClosed() {
        var menu = create("C_Menu { C_MenuItem { text: \"Open\"; shortcut: \"Ctrl+Shift+K\" } }", {})
        var entry = menu.itemAt(0)
        var triggered = createTemporaryObject(signalSpy, testCase, { target: entry, signalName: "triggered" })
        compare(menu.visible, false)
        keySequence("Ctrl+Shift+K")
        compare(triggered.count, 1)
        entry.enabled = false
        keySequence("Ctrl+Shift+K")
        compare(triggered.count, 1)
        compare(entry.opacity, 0.3)
    }
    Component { id: signalSpy; SignalSpy {} }

    function test_toggleShowsItsTextOnlyAsTooltip() {
        var toggle = create("ToggleOnly { text: \"Hide zeros\" }", {})
        compare(toggle.implicitWidth, 50)
        compare(toggle.implicitHeight, 30)
        compare(toggle.contentItem.children.length, 0)
        compare(toolTipOf(toggle).text, "Hide zeros")
        var knob = toggle.indicator.children[0]
        compare(knob.x, 3)
        toggle.checked = true
        tryCompare(knob, "x", toggle.indicator.width - knob.width - 3)
    }

    function test_collapsibleTitledPanelTogglesFromTheWholeBar() {
        var panel = create("CollapsibleTitledPanel { width: 300; title: \"Options\"; Rectangle { width: 10; height: 50 } }", {})
        compare(panel.collapsed, true)
        var bar = panel.children[0]
        var title = bar.children[2]
        compare(title.text, "Options")
        mouseClick(title)
        compare(panel.collapsed, false)
        mouseClick(bar, 5, bar.height / 2)
        compare(panel.collapsed, true)
    }

    function test_copyableTextMarkClearsThreeSecondsAfterLastCopy() {
        var row = create("LabeledCopyableText { width: 400; labelTxt: \"Serial\"; dataTxt: \"JOL-0042\" }", {})
        mouseClick(row, 300, row.height / 2)
        compare(TestSupport.clipboardText(), "JOL-0042")
        compare(row._copied, true)
        wait(2000)
        mouseClick(row, 300, row.height / 2)
        wait(1500)
        // 3.5 s after the first copy, 1.5 s after the second.
        compare(row._copied, true)
        tryCompare(row, "_copied", false, 2500)
    }

    function test_doubleFieldParsesEdits_data() {
        return [
            { tag: "empty", text: "", value: 0 },
            { tag: "minus", text: "-", value: -0 },
            { tag: "decimal", text: "12.25", value: 12.25 }
        ]
    }
    function test_doubleFieldParsesEdits(data) {
        var row = create("LabeledTextField_Double { width: 400; labelTxt: \"Sag\"; tfValue: 7 }", {})
        var value = row.valueOf(data.text)
        compare(value, data.value)
        compare(1 / value, 1 / data.value)
    }

    function test_doubleFieldFollowsTypingOnlyWithFocus() {
        var row = create("LabeledTextField_Double { width: 400; labelTxt: \"Sag\"; tfValue: 7 }", {})
        compare(row.textField.text, "7")
        row.textField.forceActiveFocus()
        row.textField.selectAll()
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_2)
        keyClick(Qt.Key_Period)
        compare(row.tfValue, 12)
        compare(row.textField.text, "12.")
        keyClick(Qt.Key_5)
        compare(row.tfValue, 12.5)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(row.tfValue, 0)
        row.textField.focus = false
        row.tfValue = 3.5
        compare(row.textField.text, "3.5")
    }

    function test_popupSize_data() {
        return [
            { tag: "1000 x 700", w: 1000, h: 700, pw: 800, ph: 600 },
            { tag: "1920 x 1080", w: 1920, h: 1080, pw: 1152, ph: 756 }
        ]
    }
    function test_popupSize(data) {
        var popup = create("C_Popup { title: \"Leverage\" }", {})
        compare(popup.widthFor(data.w), data.pw)
        compare(popup.heightFor(data.h), data.ph)
        compare(popup.width, popup.widthFor(UiSettings.screenWidth))
    }

    function test_bestFitLabelStaysInsideThePlot_data() {
        return [
            { tag: "above the plot", xCoord: 150, top: true, expected: "top" },
            { tag: "below the plot", xCoord: -80, top: false, expected: "bottom" },
            { tag: "middle, top side", xCoord: 50, top: true, expected: "middleTop" },
            { tag: "middle, bottom side", xCoord: 50, top: false, expected: "middle" }
        ]
    }
    function test_bestFitLabelStaysInsideThePlot(data) {
        var label = create("BestFitLineChartLabel { xCoord: " + data.xCoord + "; labelInTopSide: "
                           + data.top + "; text: \"fit\"; chartVisible: true }", {})
        var expected = { "top": plotArea.y, "bottom": plotArea.y + plotArea.height - label.height,
                         "middle": plotArea.y + plotArea.height / 2,
                         "middleTop": plotArea.y + plotArea.height / 2 - label.height }[data.expected]
        compare(label.y, expected)
        compare(label.x + label.width, plotArea.x + plotArea.width)
        compare(label.visible, true)
        jolMainRun.isOpen = false
        compare(label.visible, false)
        jolMainRun.isOpen = true
    }

    function dialogOf(picker) {
        for (var i = 0; i < picker.data.length; ++i) {
            if (picker.data[i].hasOwnProperty("currentColor"))
                return picker.data[i]
        }
        return null
    }

    function test_oneColourDialogAtATime() {
        var first = create("ToolButtonColorPicker { height: 30; tooltipText: \"Fork\" }", {})
        var second = create("ToolButtonColorPicker { y: 40; height: 30; tooltipText: \"Shock\" }", {})
        var chosen = createTemporaryObject(signalSpy, testCase, { target: second, signalName: "colorChoosed" })
        colorPickerInstanceIsOpen = true
        mouseClick(second, 15, 15)
        compare(colorPickerInstanceIsOpen, true)
        var dialog = dialogOf(second)
        compare(dialog.visible, false)
        colorPickerInstanceIsOpen = false
        mouseClick(first, 15, 15)
        compare(colorPickerInstanceIsOpen, true)
        var firstDialog = dialogOf(first)
        compare(firstDialog.title, UiSettings.appName + " - Color Picker - Fork")
        mouseClick(second, 15, 15)
        compare(dialog.visible, false)
        compare(firstDialog.visible, true)
        firstDialog.reject()
        compare(colorPickerInstanceIsOpen, false)
        compare(chosen.count, 0)
    }

    // A tip shows after its delay while the pointer is over its square, and goes when the
    // pointer leaves; a square that moved away from under the pointer before the delay ran out
    // shows none until the pointer moves over it again.
    function test_colourPickerTipOnlyWhileThePointerIsOverIt_data() {
        return [
            { tag: "colour square", x: 15, tip: "swatchTip", text: "Fork" },
            { tag: "reset", x: 45, tip: "resetTip", text: "Reset color" },
        ]
    }
    function test_colourPickerTipOnlyWhileThePointerIsOverIt(data) {
        var picker = create("ToolButtonColorPicker { height: 30; tooltipText: \"Fork\" }", {})
        var tip = findChild(picker, data.tip)
        var delay = findChild(picker, "tipDelay")
        compare(tip.text, data.text)
        mouseMove(stage, data.x, 15)
        picker.x = 300
        tryVerify(function () { return !delay.running })
        compare(tip.visible, false)
        mouseMove(stage, 300 + data.x + 1, 16)
        tryVerify(function () { return tip.visible })
        mouseMove(stage, 790, 590)
        tryVerify(function () { return !tip.visible })
    }

    function test_chartOverlaysFillTheirTwoRowModels() {
        var chart = create("JolChart { width: 200; height: 100; xMin: -5; xMax: 15;"
                           + " AxisOrigin {} AxisOrigin { horizontalOrigin: false } BestFitLine {} }", {})
        var horizontal = chart.children[0], vertical = chart.children[1], fit = chart.children[2]
        compare(horizontal.model.rows, [{ "x": -100000, "y": 0 }, { "x": 100000, "y": 0 }])
        compare(vertical.model.rows, [{ "x": 0, "y": -100000 }, { "x": 0, "y": 100000 }])
        compare([horizontal.xColumn, horizontal.yColumn, horizontal.dataSize,
                 horizontal.selectedRangeStart, horizontal.selectedRangeEnd], [0, 1, 2, 0, 2])
        compare(horizontal.displayMargin, false)
        fit.bestFitModel.updateRowsFromValues(2, 1)
        compare([fit.a, fit.b], [2, 1])
        compare(fit.bestFitModel.rows, [{ "x": -5, "y": -9 }, { "x": 15, "y": 31 }])
        compare(fit.penWidth, 2)
        compare(fit.chartColor, Palette.bestFitLine)
    }

    function test_loadingPanelSwallowsInput() {
        var clicked = 0
        var under = create("MouseArea { anchors.fill: parent }", {})
        under.clicked.connect(function () { ++clicked })
        var panel = create("LoadingPanel { message: \"Reading run data\" }", {})
        compare(panel.visible, false)
        mouseClick(stage, 50, 50)
        compare(clicked, 1)
        panel.show()
        mouseClick(stage, 50, 50)
        compare(clicked, 1)
        panel.hide()
        mouseClick(stage, 50, 50)
        compare(clicked, 2)
    }
}
