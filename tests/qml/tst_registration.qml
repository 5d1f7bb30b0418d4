import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0

TestCase {
    id: testCase
    name: "Registration"

    function createError(source) {
        try {
            var object = Qt.createQmlObject(source, testCase, "inline")
            object.destroy()
        } catch (error) {
            return error.qmlErrors.map(function (e) { return e.message }).join("\n")
        }
        return ""
    }

    function test_enumHoldersAreUncreatable_data() {
        return [
            { tag: "DataFields", type: "DataFields", reason: "DataFields is an enum container" },
            { tag: "JolViews", type: "JolViews", reason: "Error: only enums" },
            { tag: "FwVersion", type: "FwVersion", reason: "Error: only enums" },
            { tag: "DeviceType", type: "DeviceType", reason: "Error: only enums" },
            { tag: "MapChars", type: "MapChars", reason: "Error: only enums" },
            { tag: "SuspTravelType", type: "SuspTravelType", reason: "Error: only enums" },
            { tag: "SuspTravelUnit", type: "SuspTravelUnit", reason: "Error: only enums" },
            { tag: "ExportRunType", type: "ExportRunType", reason: "Error: only enums" },
            { tag: "RiderLevel", type: "RiderLevel", reason: "Error: only enums" },
            { tag: "Discipline", type: "Discipline", reason: "Error: only enums" },
            { tag: "Terrain", type: "Terrain", reason: "Error: only enums" }
        ]
    }
    function test_enumHoldersAreUncreatable(data) {
        var message = createError("import QtQml 2.15; import JolEnums 1.0; " + data.type + " {}")
        verify(message.indexOf(data.reason) >= 0, "got: " + message)
    }

    function test_namespaceKeysUnderEveryName_data() {
        return [
            { tag: "Zuroza via FwVersion", value: FwVersion.Zuroza, expected: 1 },
            { tag: "Zuroza via DeviceType", value: DeviceType.Zuroza, expected: 1 },
            { tag: "V2_X via DeviceType", value: DeviceType.V2_X, expected: 1 },
            { tag: "V3_X_PRO via FwVersion", value: FwVersion.V3_X_PRO, expected: 3 },
            { tag: "Percent via SuspTravelType", value: SuspTravelType.Percent, expected: 0 },
            { tag: "Millim via SuspTravelType", value: SuspTravelType.Millim, expected: 1 },
            { tag: "Wheel via SuspTravelUnit", value: SuspTravelUnit.Wheel, expected: 2 },
            { tag: "Terrain via RiderLevel", value: RiderLevel.Smooth, expected: 2 },
            { tag: "Enduro via Terrain", value: Terrain.Enduro, expected: 3 },
            { tag: "None of MapChars", value: MapChars.None, expected: 0 },
            { tag: "ShockRebound", value: MapChars.ShockRebound, expected: 9 },
            { tag: "AsCSV", value: ExportRunType.AsCSV, expected: 2 },
            { tag: "NotesView", value: JolViews.NotesView, expected: 15 },
            { tag: "FrequencyAnalysisView", value: JolViews.FrequencyAnalysisView, expected: 17 },
            { tag: "DataFields.Suspension1", value: DataFields.Suspension1, expected: 1 },
            { tag: "DataFields.Brake2", value: DataFields.Brake2, expected: 63 }
        ]
    }
    function test_namespaceKeysUnderEveryName(data) {
        compare(data.value, data.expected)
    }

    function test_singletonsAreTheProgramsObjects_data() {
        return [
            { tag: "Jol", object: Jol },
            { tag: "JolSettings", object: JolSettings },
            { tag: "CppUiLogic", object: CppUiLogic },
            { tag: "ChartsVisibMgr", object: ChartsVisibMgr },
            { tag: "FeatureMgr", object: FeatureMgr },
            { tag: "Palette", object: Palette }
        ]
    }
    function test_singletonsAreTheProgramsObjects(data) {
        verify(data.object !== null)
        verify(data.object === TestSupport.programSingleton(data.tag))
    }

    function test_changesShowOnBothSides() {
        var seen = Qt.createQmlObject("import QtQml 2.15; import JolTypes 1.0;"
                                      + " QtObject { property double axis: CppUiLogic.selectionToAxis }",
                                      testCase, "inline")
        TestSupport.programSingleton("CppUiLogic").selectionToAxis = 0.5
        compare(seen.axis, 0.5)
        CppUiLogic.selectionToAxis = 1
        compare(TestSupport.programSingleton("CppUiLogic").selectionToAxis, 1)
        seen.destroy()
    }

    function test_documentSingletonsAreOneInstance() {
        verify(JolSM !== null && SelecMgr !== null && UiSettings !== null && UiLogic !== null)
        UiLogic.runLoadCount = 7
        var reader = Qt.createQmlObject(
                    "import QtQml 2.15; import JolTypes 1.0; QtObject { property int seen: UiLogic.runLoadCount }",
                    testCase, "inline")
        compare(reader.seen, 7)
        UiLogic.runLoadCount = 0
        compare(reader.seen, 0)
        reader.destroy()
    }

    function test_chartItemTypesAreCreatable() {
        var chart = Qt.createQmlObject(
                    "import QtQuick 2.15; import JolTypes 1.0; JolChart { width: 100; height: 50;"
                    + " JolAxis { id: ax; axisMin: -1; axisMax: 1 }"
                    + " JolChartItem { axis: ax; chartType: JolChartItem.LineSeries } }",
                    testCase, "inline")
        verify(chart)
        verify(chart.plotArea.width > 0 && chart.plotArea.width < 100)
        compare(JolChartItem.LineSeries, 0)
        compare(JolChartItem.ScatteredPoints, 2)
        compare(JolChartItem.AreaSeries, 3)
        chart.destroy()
    }
}
