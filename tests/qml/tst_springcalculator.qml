import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The spring-rate calculator pop-up of the real main window: results before the first
// calculation, the reference bike, the grid limits of the options, non-finite results, the
// fields' validator, the tips and the two logos.
TestCase {
    id: testCase
    name: "SpringCalculator"
    when: windowShown

    property var window: null
    property var popup: null
    readonly property QtObject calc: Jol.springCalc

    function initTestCase() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1600
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        var page = Fixture.byName(window.contentItem, "inspectionPage")
        popup = Fixture.byName(page, "springCalculatorPopup")
        verify(popup)
        popup.open()
        tryVerify(function () { return popup.opened })
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        popup.close()
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    function item(name) {
        var found = Fixture.byName(popup.contentItem, name)
        verify(found, name)
        return found
    }
    function field(key) { return item("springField_" + key) }
    function results() {
        return ["springRateNmm", "springRateLbIn", "springRecommended", "springOptionUp", "springOptionDown"]
            .map(function (name) { return item(name).text })
    }

    function type(key, text) {
        var f = field(key)
        mouseClick(f)
        f.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        // Leaving the field hands its value over; Enter would also calculate.
        keyClick(Qt.Key_Tab)
    }

    function enter(values) {
        var keys = ["riderWeight", "bikeWeight", "chainstayLength", "wheelbase", "wheelTravel", "shockStroke",
                    "preload", "desiredSag"]
        for (var k = 0; k < keys.length; ++k)
            type(keys[k], values[k])
    }

    function test_1_zerosBeforeTheFirstCalculation() {
        compare(results(), ["0.00 N/mm", "0.00 lb/in", "0 lb/in", "0 lb/in", "0 lb/in"])
        compare(field("riderWeight").text, "0")
    }

    function test_2_referenceBike() {
        enter(["80", "15", "430", "1200", "150", "60", "1", "30"])
        compare(calc.riderWeight, 80)
        compare(calc.desiredSag, 30)
        // Inputs alone change no result.
        compare(results()[0], "0.00 N/mm")
        mouseClick(item("springCalculateButton"))
        compare(results(), ["81.87 N/mm", "467.45 lb/in", "475 lb/in", "500 lb/in", "450 lb/in"])
        waitForRendering(window.contentItem)
        verify(TestSupport.grabWindow(window, TestSupport.artifactDir + "/spring-calculator.png"))
    }

    function test_3_optionsStayOnTheGrid_data() {
        return [
            { tag: "425", rate: 425, up: "450 lb/in", down: "400 lb/in" },
            { tag: "upper limit", rate: 500, up: "500 lb/in", down: "475 lb/in" },
            { tag: "lower limit", rate: 225, up: "250 lb/in", down: "225 lb/in" },
            { tag: "zero", rate: 0, up: "0 lb/in", down: "0 lb/in" }
        ]
    }
    function test_3_optionsStayOnTheGrid(data) {
        calc.recommendedSpringRate = data.rate
        compare(item("springOptionUp").text, data.up)
        compare(item("springOptionDown").text, data.down)
    }

    function test_4_zeroWheelbaseShowsADash() {
        enter(["80", "15", "430", "0", "150", "60", "1", "30"])
        mouseClick(item("springCalculateButton"))
        compare(results(), ["-", "-", "-", "-", "-"])
        // The properties keep what was computed.
        verify(!isFinite(calc.calcSpringRate_Nmm))
        type("wheelbase", "1200")
        mouseClick(item("springCalculateButton"))
        compare(results()[0], "81.87 N/mm")
    }

    // With inputs left at 0 no rate is shown and the needed fields are named; filled in, the
    // hint goes.
    function test_4b_missingInputsAreNamed() {
        enter(["80", "15", "430", "1200", "150", "0", "1", "0"])
        mouseClick(item("springCalculateButton"))
        compare(results(), ["-", "-", "-", "-", "-"])
        compare(item("springMissingInputs").text, "Enter a value above 0 for: Shock Stroke, Desired Sag")
        type("shockStroke", "60")
        type("desiredSag", "30")
        mouseClick(item("springCalculateButton"))
        compare(item("springMissingInputs").text, "")
        compare(results()[0], "81.87 N/mm")
    }

    // Geometry no bike can have gives no rate (a negative one before) and the input at fault
    // is named with its range; put right, the rate comes back.
    function test_4d_inputsOutOfRange_data() {
        return [
            { tag: "chainstay longer than the wheelbase", inputs: ["80", "15", "1300", "1200", "150", "60", "1", "30"],
              text: "Out of range for a bike: Chainstay length (200 to 900 mm, shorter than the wheelbase)" },
            { tag: "44 mm wheelbase", inputs: ["80", "15", "430", "44", "150", "60", "1", "30"],
              text: "Out of range for a bike: Chainstay length (200 to 900 mm, shorter than the wheelbase), "
                    + "Wheelbase (600 to 2000 mm)" },
            { tag: "88 % sag", inputs: ["80", "15", "430", "1200", "150", "60", "1", "88"],
              text: "Out of range for a bike: Desired Sag (5 to 50 %)" },
            { tag: "preload longer than the stroke", inputs: ["80", "15", "430", "1200", "150", "30", "40", "30"],
              text: "Out of range for a bike: Preload (0 to 50 mm, shorter than the shock stroke)" },
            { tag: "missing and out of range", inputs: ["80", "15", "430", "1200", "0", "60", "1", "88"],
              text: "Enter a value above 0 for: Wheel travel; Out of range for a bike: Desired Sag (5 to 50 %)" }
        ]
    }
    function test_4d_inputsOutOfRange(data) {
        enter(data.inputs)
        mouseClick(item("springCalculateButton"))
        compare(results(), ["-", "-", "-", "-", "-"])
        compare(item("springMissingInputs").text, data.text)
        enter(["80", "15", "430", "1200", "150", "60", "1", "30"])
        mouseClick(item("springCalculateButton"))
        compare(item("springMissingInputs").text, "")
        compare(results(), ["81.87 N/mm", "467.45 lb/in", "475 lb/in", "500 lb/in", "450 lb/in"])
    }

    // A heavy rider's recommendation lies above the grid: neither option crosses it.
    function test_4c_optionsNeverCrossTheRecommendation() {
        calc.recommendedSpringRate = 750
        compare(item("springOptionUp").text, "750 lb/in")
        compare(item("springOptionDown").text, "725 lb/in")
        calc.recommendedSpringRate = 200
        compare(item("springOptionUp").text, "225 lb/in")
        compare(item("springOptionDown").text, "200 lb/in")
    }

    function test_5_fieldsTakeNumbersWithFiveDecimals() {
        type("preload", "1.123456")
        compare(field("preload").text, "1.12345")
        compare(calc.preload, 1.12345)
        type("preload", "-2x")
        compare(calc.preload, -2)
        type("preload", "1")
    }

    function test_6_tipsAndLogos() {
        var tips = item("springTipsButton").tooltipText
        verify(tips.indexOf("Tips for using the calculator:\n* Enter input values into the dedicated fields.\n* ") === 0, tips)
        compare(tips.split("\n* ").length, 6)
        verify(tips.indexOf("avereage leverage ratio") > 0)
        var logos = [item("springLogo1"), item("springLogo2")]
        for (var i = 0; i < 2; ++i) {
            tryCompare(logos[i], "status", Image.Ready)
            compare(logos[i].width, popup.contentItem.width / 2 - UiSettings.spacing)
        }
        compare(popup.width, Math.max(0.4 * UiSettings.screenWidth, 800))
    }
}
