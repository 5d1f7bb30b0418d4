import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0

// Every control of the library is created in a window without a single QML warning.
TestCase {
    id: testCase
    name: "ControlsSmoke"
    when: windowShown
    width: 800
    height: 600

    // Names that some controls take from the documents that use them.
    property rect plotArea: Qt.rect(10, 10, 300, 200)
    property bool colorPickerInstanceIsOpen: false
    property bool isCompView: true
    QtObject {
        id: jolMainRun
        property bool isOpen: true
    }
    JolAxis {
        id: axis
        axisMin: 0
        axisMax: 100
    }
    Item {
        id: inspectionPage
        anchors.fill: parent
    }

    readonly property string root: "qrc:/SourceCode/QML/CustomControls/"

    function test_aWarningIsCaught() {
        TestSupport.clearWarnings()
        console.warn("probe warning")
        compare(TestSupport.warningCount(), 1)
        TestSupport.clearWarnings()
    }

    function test_everyControlLoadsCleanly_data() {
        var rows = [
            ["C_ToolTip", {}],
            ["Animations/HoverColorAnimationBehavior", null],
            ["Animations/OpacityAnimationBehavior", null],
            ["Animations/WidthHeightAnimationBehavior", null],
            ["Basics/C_Text", { text: "Text" }],
            ["Basics/C_Button", { text: "Button" }],
            ["Basics/C_CheckBox", { text: "Check", checked: true }],
            ["Basics/C_CheckableButton", { text: "Checkable" }],
            ["Basics/C_ComboBox", { model: ["one", "two"] }],
            ["Basics/C_RadioButton", { text: "Radio" }],
            ["Basics/C_TabBar", {}],
            ["Basics/C_TabButton", { text: "tab" }],
            ["Basics/C_TextArea", { text: "area" }],
            ["Basics/C_TextField", { text: "field" }],
            ["Basics/TypedTextKeeper", {}],
            ["Advanced/ColouredImage", { source: "qrc:/Resources/SVG/check.svg", width: 20, height: 20 }],
            ["Advanced/FunctionTimer", {}],
            ["Advanced/RoundedMask", null],
            ["Advanced/IconCheckIndicator", null],
            ["Advanced/C_CheckButtonCircle", { text: "Circle" }],
            ["Advanced/C_CheckButtonIcon", { text: "Icon", btnIcon: "check" }],
            ["Advanced/C_RadioButtonCircleIcon", { text: "Icon", btnIcon: "check" }],
            ["Advanced/C_FullRadioButton", { text: "Full" }],
            ["Advanced/C_ProgressButton", { text: "Progress", progressValue: 40 }],
            ["Advanced/IconToolButton", { btnIcon: "plus", tooltipText: "Plus" }],
            ["Advanced/ToolButtonWithIcon", { text: "Tool", btnIcon: "reset", height: 40 }],
            ["Advanced/ToggleOnly", { text: "Toggle" }],
            ["Advanced/TP_Separator", {}],
            ["Advanced/VerticalSeparator", {}],
            ["Advanced/WarningButton", { text: "Warning" }],
            ["TopMenuBar/C_MenuBar", {}],
            ["TopMenuBar/C_Menu", { title: "Menu" }],
            ["TopMenuBar/C_MenuItem", { text: "Item", shortcut: "Ctrl+T", svgIcon: "plus" }],
            ["TopMenuBar/C_MenuSeparator", {}],
            ["Containers/C_Container", {}],
            ["Containers/C_MaskedContainer", {}],
            ["Containers/C_LeftMenuBarContainer", {}],
            ["Containers/C_Flickable", {}],
            ["Containers/ColumnFlickable", {}],
            ["Containers/Flickable_ChartsLegend", {}],
            ["Containers/Column_TitledPanel", {}],
            ["Containers/ColumnSpaced_TitledPanel", {}],
            ["Containers/CollapsibleColumn", {}],
            ["Containers/SectionTitle", { text: "Section" }],
            ["Containers/TitledPanel", { title: "Panel" }],
            ["Containers/CollapsibleTitledPanel", { title: "Collapsible", tooltipTxt: "Hint" }],
            ["Containers/ChartZoomControlsPanel", {}],
            ["Containers/C_Popup", { title: "Popup" }],
            ["LabeledControls/Base_LabeledItem", { labelTxt: "Label" }],
            ["LabeledControls/LabeledData", { labelTxt: "Label", dataTxt: "Data" }],
            ["LabeledControls/LabeledButton", { labelTxt: "Label", dataTxt: "Go" }],
            ["LabeledControls/LabeledComboBox", { labelTxt: "Label" }],
            ["LabeledControls/LabeledTextField", { labelTxt: "Label" }],
            ["LabeledControls/LabeledTextField_Double", { labelTxt: "Label", tfValue: 1.5 }],
            ["LabeledControls/LabeledCopyableText", { labelTxt: "Label", dataTxt: "Copy me" }],
            ["Settings/TitledPanel_Settings", { title: "Settings" }],
            ["Settings/SectionTitle_PaletteSettings", { title: "Palette" }],
            ["Settings/SplittedRowLayout", {}],
            ["Settings/ToolButtonColorPicker", { tooltipText: "Colour", height: 30 }],
            ["Settings/SimpleColorPickerItem", { text: "Colour" }],
            ["Settings/ToolButtonColorPickerItem", { text: "Colour" }],
            ["Settings/ToolButton_Settings", { text: "Page", btnIcon: "information" }],
            ["Summary/TitledPanel_Summary", { title: "Summary" }],
            ["Summary/LabeledData_Summary", { labelTxt: "Max", mainDataTxt: "12", compDataTxt: "13", dataUnit: "mm" }],
            ["DialogCharts/ChartToolButton", { text: "Tool", btnIcon: "plus" }],
            ["DialogCharts/ChartInfoToolButton", { hintText: "How to read it" }],
            ["DialogCharts/ChartToolsContainer", {}],
            ["GPS/MapPositionItem", { color: "red" }],
            ["GPS/MapPositionIcon", { icon: "information" }],
            ["GPS/CheckPointMapItem", {}],
            ["GPS/RadioButtonMap", { text: "Map", btnIcon: "plus" }],
            ["GPS/PaintedTrack", {}],
            ["Custom/InformationPanel", { text: "Information" }],
            ["Custom/LoadingSpinner", { width: 30, loading: true }],
            ["Custom/LoadingPanel", { message: "Reading run data" }],
            ["Custom/EmptyFolderIcon", { width: 40 }],
            ["Custom/CZI_RoundButton", { text: "1", height: 20 }],
            ["Custom/AxisOrigin", { axis: axis }],
            ["Custom/BestFitLine", { axis: axis }],
            ["Custom/BestFitLineChartLabel", { xCoord: 50, labelInTopSide: true, text: "fit" }]
        ]
        return rows.map(function (r) { return { tag: r[0], path: r[0], props: r[1] } })
    }

    function test_everyDocumentOfTheLibraryIsListed() {
        var listed = test_everyControlLoadsCleanly_data().map(function (row) { return row.path })
        listed.sort()
        compare(TestSupport.documentsIn(":/SourceCode/QML/CustomControls"), listed)
    }

    function test_everyControlLoadsCleanly(data) {
        TestSupport.clearWarnings()
        var component = Qt.createComponent(root + data.path + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        if (data.props !== null) {
            var object = component.createObject(inspectionPage, data.props)
            verify(object, "not created")
            wait(50)
            object.destroy()
        }
        wait(0)
        compare(TestSupport.warnings(), [])
    }
}
