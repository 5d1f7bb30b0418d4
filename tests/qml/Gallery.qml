import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0
import "qrc:/SourceCode/QML/CustomControls"
import "qrc:/SourceCode/QML/CustomControls/Basics"
import "qrc:/SourceCode/QML/CustomControls/Advanced"
import "qrc:/SourceCode/QML/CustomControls/TopMenuBar"
import "qrc:/SourceCode/QML/CustomControls/Containers"
import "qrc:/SourceCode/QML/CustomControls/LabeledControls"
import "qrc:/SourceCode/QML/CustomControls/Settings"
import "qrc:/SourceCode/QML/CustomControls/Summary"
import "qrc:/SourceCode/QML/CustomControls/DialogCharts"
import "qrc:/SourceCode/QML/CustomControls/GPS"
import "qrc:/SourceCode/QML/CustomControls/Custom"

// Every control of the library on one page, to be looked at.
Rectangle {
    id: gallery

    // Names the controls take from the documents that use them.
    property bool colorPickerInstanceIsOpen: false
    property bool isCompView: true
    property rect plotArea: chart.plotArea
    property alias axis: chartAxis
    property QtObject jolMainRun: QtObject { property bool isOpen: true }

    width: 1280
    height: 1800
    color: Palette.background

    // Pop-ups are centred on the item of this name; the pop-up of the gallery opens here.
    Item {
        id: inspectionPage
        y: 1120
        width: parent.width
        height: 680
    }

    C_Popup {
        title: "C_Popup"
        dim: false
        content: C_Text { text: "Pop-up content" }
        Component.onCompleted: open()
    }

    Flow {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1110
        anchors.margins: 10
        spacing: 10

        component Cell: Rectangle {
            default property alias content: holder.data
            property string caption
            width: 200
            height: 110
            color: Palette.secondBackground
            radius: 6
            Text {
                x: 5
                y: 2
                text: parent.caption
                color: Palette.grey
                font.pixelSize: 10
            }
            Item {
                id: holder
                x: 10
                y: 18
                width: parent.width - 20
                height: parent.height - 24
            }
        }

        Cell { caption: "C_Text"; C_Text { text: "Interface text"; fontSize: 16 } }
        Cell { caption: "C_Button / highlighted / disabled"
            Column { width: parent.width; spacing: 4
                C_Button { width: parent.width; height: 24; text: "Button" }
                C_Button { width: parent.width; height: 24; text: "Highlighted"; highlighted: true }
                C_Button { width: parent.width; height: 24; text: "Disabled"; enabled: false }
            }
        }
        Cell { caption: "C_CheckBox"
            Column { C_CheckBox { text: "Checked"; checked: true }
                     C_CheckBox { text: "Partial"; tristate: true; checkState: Qt.PartiallyChecked }
                     C_CheckBox { text: "Unchecked" } }
        }
        Cell { caption: "C_CheckableButton"
            Column { width: parent.width; spacing: 4
                C_CheckableButton { width: parent.width; text: "Checked"; checked: true }
                C_CheckableButton { width: parent.width; text: "Unchecked" } }
        }
        Cell { caption: "C_ComboBox"; C_ComboBox { width: parent.width; model: ["Fork", "Shock", "Wheel"] } }
        Cell { caption: "C_RadioButton"
            Column { width: parent.width
                C_RadioButton { text: "Percent"; checked: true }
                C_RadioButton { text: "Millimetres" } }
        }
        Cell { caption: "C_TabBar / C_TabButton"
            C_TabBar { width: parent.width
                C_TabButton { text: "main run" }
                C_TabButton { text: "comparison" } }
        }
        Cell { caption: "C_TextArea"; C_TextArea { width: parent.width; height: parent.height; text: "Notes of the run, wrapped over several lines." } }
        Cell { caption: "C_TextField"; C_TextField { width: parent.width; placeholderText: "Rider name" } }
        Cell { caption: "C_ToolTip"
            Item { width: parent.width; height: 20
                C_ToolTip { y: 20; visible: true; text: "Tooltip text" } }
        }
        Cell { caption: "ColouredImage"
            Row { spacing: 6
                Repeater { model: ["check", "expand_more", "information", "plus", "minus", "reset", "close"]
                    ColouredImage { width: 22; height: 22; source: toSvg(modelData); color: Palette.accent } } }
        }
        Cell { caption: "C_CheckButtonCircle"
            Column { width: parent.width
                C_CheckButtonCircle { text: "Fork"; checked: true }
                C_CheckButtonCircle { text: "Shock" } }
        }
        Cell { caption: "C_CheckButtonIcon"
            Column { width: parent.width
                C_CheckButtonIcon { text: "Checked"; btnIcon: "check"; checked: true }
                C_CheckButtonIcon { text: "Unchecked"; btnIcon: "plus" } }
        }
        Cell { caption: "C_RadioButtonCircleIcon"
            Column { width: parent.width
                C_RadioButtonCircleIcon { text: "Lines"; btnIcon: "minus"; checked: true }
                C_RadioButtonCircleIcon { text: "Scatter"; btnIcon: "plus" } }
        }
        Cell { caption: "C_FullRadioButton"
            Row { spacing: 4
                C_FullRadioButton { width: 85; text: "Checked"; checked: true }
                C_FullRadioButton { width: 85; text: "Other" } }
        }
        Cell { caption: "C_ProgressButton 50 % / WarningButton"
            Column { width: parent.width; spacing: 4
                C_ProgressButton { width: parent.width; text: "Downloading"; progressValue: 50 }
                WarningButton { width: parent.width; text: "Delete run" } }
        }
        Cell { caption: "IconToolButton"
            Row { height: 32; spacing: 4
                IconToolButton { btnIcon: "plus" }
                IconToolButton { btnIcon: "minus"; checked: true; checkable: true }
                IconToolButton { btnIcon: "close"; enabled: false } }
        }
        Cell { caption: "ToolButtonWithIcon"
            Column { width: parent.width; spacing: 4
                ToolButtonWithIcon { height: 34; text: "Settings"; btnIcon: "information" }
                ToolButtonWithIcon { height: 34; text: "Checked"; btnIcon: "check"; checkable: true; checked: true } }
        }
        Cell { caption: "ToggleOnly"
            Row { ToggleOnly { checked: true } ToggleOnly {} }
        }
        Cell { caption: "TP_Separator / VerticalSeparator"
            Column { width: parent.width; spacing: 10
                TP_Separator {}
                Row { height: 40; spacing: 20; C_Text { text: "left" } VerticalSeparator {} C_Text { text: "right" } } }
        }
        Cell { caption: "C_MenuBar"
            C_MenuBar { width: parent.width
                C_Menu { title: "File" }
                C_Menu { title: "View" }
                C_Menu { title: "About"; enabled: false } }
        }
        Cell { caption: "C_MenuItem / C_MenuSeparator"
            Column { width: parent.width
                C_MenuItem { width: parent.width; text: "Open run"; shortcut: "Ctrl+O"; svgIcon: "plus" }
                C_MenuSeparator { width: parent.width }
                C_MenuItem { width: parent.width; text: "Show map"; checkable: true; checked: true } }
        }
        Cell { caption: "C_Container / C_MaskedContainer"
            Row { spacing: 8
                C_Container { width: 80; height: 60 }
                C_MaskedContainer { width: 80; height: 60; Rectangle { width: 40; height: 60; color: Palette.accent } } }
        }
        Cell { caption: "SectionTitle"; SectionTitle { text: "Section" } }
        Cell { caption: "TitledPanel"
            TitledPanel { title: "Panel"; contentItem: C_Text { text: "content"; padding: 5 } }
        }
        Cell { caption: "CollapsibleTitledPanel (expanded)"
            CollapsibleTitledPanel { title: "Options"; tooltipTxt: "hint"; collapsed: false
                C_Text { text: "inside" } }
        }
        Cell { caption: "ChartZoomControlsPanel"; height: 110; ChartZoomControlsPanel {} }
        Cell { caption: "LabeledData / LabeledButton"
            Column { width: parent.width
                LabeledData { labelTxt: "Rider"; dataTxt: "A. Rider" }
                LabeledButton { labelTxt: "Unit"; dataTxt: "Connect" } }
        }
        Cell { caption: "LabeledComboBox / LabeledTextField"
            Column { width: parent.width
                LabeledComboBox { labelTxt: "Mode"; comboBox.model: ["MTB", "MX"] }
                LabeledTextField { labelTxt: "Name" } }
        }
        Cell { caption: "LabeledTextField_Double / LabeledCopyableText"
            Column { width: parent.width
                LabeledTextField_Double { labelTxt: "Sag"; tfValue: 25.5 }
                LabeledCopyableText { labelTxt: "Serial"; dataTxt: "JOL-0042" } }
        }
        Cell { caption: "TitledPanel_Settings"; height: 110
            TitledPanel_Settings { title: "Units"; contentItem: C_Text { text: "content" } }
        }
        Cell { caption: "SectionTitle_PaletteSettings"; height: 110
            SectionTitle_PaletteSettings { title: "Colours"; contentItem: C_Text { text: "content" } }
        }
        Cell { caption: "ToolButtonColorPickerItem / Simple"
            Column { width: parent.width; spacing: 4
                ToolButtonColorPickerItem { text: "Fork"; mainRunSection.pickerColor: "orange"; compRunSection.pickerColor: "skyblue" }
                SimpleColorPickerItem { text: "Altitude"; colorPickerTool.pickerColor: "green" } }
        }
        Cell { caption: "ToolButton_Settings / SplittedRowLayout"
            Column { width: parent.width; spacing: 4
                ToolButton_Settings { text: "General"; btnIcon: "information"; checked: true }
                SplittedRowLayout { leftContent: C_Text { text: "left" } rightContent: C_Text { text: "right" } } }
        }
        Cell { caption: "TitledPanel_Summary / LabeledData_Summary"
            TitledPanel_Summary { title: "Travel"
                contentItem: LabeledData_Summary { labelTxt: "Max"; mainDataTxt: "142"; compDataTxt: "139"; dataUnit: "mm" } }
        }
        Cell { caption: "ChartToolButton / Info / Container"
            ChartToolsContainer {
                Row { ChartToolButton { btnIcon: "plus" } ChartToolButton { btnIcon: "minus"; checkable: true; checked: true }
                      ChartInfoToolButton { hintText: "hint" } } }
        }
        Cell { caption: "RadioButtonMap"
            Row { RadioButtonMap { btnIcon: "plus"; checked: true } RadioButtonMap { btnIcon: "minus" } }
        }
        Cell { caption: "InformationPanel"; InformationPanel { text: "No GPS data in this run" } }
        Cell { caption: "LoadingSpinner / EmptyFolderIcon / CZI_RoundButton"
            Row { spacing: 10
                LoadingSpinner { width: 40 }
                Item { width: 50; height: 50; EmptyFolderIcon { width: 50 } }
                CZI_RoundButton { height: 24; text: "2" } }
        }
        Cell { caption: "AxisOrigin / BestFitLine / label"; width: 410; height: 160
            JolChart {
                id: chart
                anchors.fill: parent
                xMin: -10
                xMax: 10
                JolAxis { id: chartAxis; axisMin: -10; axisMax: 10 }
                AxisOrigin { axis: chartAxis }
                AxisOrigin { axis: chartAxis; horizontalOrigin: false }
                BestFitLine { id: fit; axis: chartAxis }
                BestFitLineChartLabel { xCoord: 7; labelInTopSide: true; chartVisible: true; text: "y = 0.7 x + 2" }
                Component.onCompleted: fit.bestFitModel.updateRowsFromValues(0.7, 2)
            }
        }
        Cell { caption: "C_LeftMenuBarContainer / ColumnFlickable"
            Row { spacing: 8
                C_LeftMenuBarContainer { width: 60; height: 80 }
                ColumnFlickable { width: 110; height: 80
                    Repeater { model: 6; C_Text { text: "Row " + index } } } }
        }
        Cell { caption: "C_Flickable / Column_TitledPanel"
            C_Flickable { width: parent.width; height: parent.height; contentHeight: inner.height
                Column_TitledPanel { id: inner; width: parent.width
                    Repeater { model: 5; Rectangle { width: parent.width; height: 20; color: Palette.contentBackground } } } }
        }
        Cell { caption: "ColumnSpaced_TitledPanel / CollapsibleColumn"
            Row { spacing: 8
                ColumnSpaced_TitledPanel { C_Text { text: "spaced" } C_Text { text: "column" } }
                CollapsibleColumn { width: 80; C_Text { text: "open" } C_Text { text: "column" } } }
        }
        Cell { caption: "Flickable_ChartsLegend"
            Flickable_ChartsLegend { width: parent.width; height: parent.height
                C_CheckButtonCircle { text: "Fork"; checked: true }
                C_CheckButtonCircle { text: "Shock" } }
        }
        Cell { caption: "MapPositionItem / Icon / CheckPointMapItem"; width: 410; height: 160
            Map {
                anchors.fill: parent
                plugin: Plugin { name: "itemsoverlay" }
                center: QtPositioning.coordinate(45.0, 7.0)
                zoomLevel: 14
                color: Palette.contentBackground
                CheckPointMapItem { edge1Point: QtPositioning.coordinate(45.002, 6.99); edge2Point: QtPositioning.coordinate(44.998, 6.995) }
                MapPositionItem { coordinate: QtPositioning.coordinate(45.0, 7.005); color: Palette.run1 }
                MapPositionIcon { coordinate: QtPositioning.coordinate(45.0, 7.012); icon: "information" }
            }
        }
        Cell { caption: "LoadingPanel"; width: 410; height: 160
            LoadingPanel { message: "Reading run data"; Component.onCompleted: show() }
        }
    }
}
