import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0

TestCase {
    name: "UiLogic"

    TextInput { id: input }

    function accepts(validator, text) {
        input.validator = validator
        input.text = text
        return input.acceptableInput
    }

    function test_validators_data() {
        return [
            { tag: "3 digits: int", v: "doubleValidator_3Digits", text: "120", ok: true },
            { tag: "3 digits: two decimals", v: "doubleValidator_3Digits", text: "99.25", ok: true },
            { tag: "3 digits: three decimals", v: "doubleValidator_3Digits", text: "9.255", ok: false },
            { tag: "3 digits: four digits", v: "doubleValidator_3Digits", text: "1000", ok: false },
            { tag: "3 digits: minus", v: "doubleValidator_3Digits", text: "-1", ok: false },
            { tag: "double: negative", v: "doubleValidator", text: "-12.12345", ok: true },
            { tag: "double: six decimals", v: "doubleValidator", text: "1.123456", ok: false },
            { tag: "double: letters", v: "doubleValidator", text: "1e5", ok: false },
            { tag: "int: three digits", v: "intValidator", text: "350", ok: true },
            { tag: "int: two digits", v: "intValidator", text: "35", ok: false },
            { tag: "int: four digits", v: "intValidator", text: "3500", ok: false }
        ]
    }
    function test_validators(data) {
        compare(accepts(UiLogic[data.v], data.text), data.ok)
    }

    function test_sensorChannelFields_data() {
        return [
            { tag: "0", code: 0, text: "Not assigned" },
            { tag: "4", code: 4, text: "Suspension 4" },
            { tag: "6", code: 6, text: "Brake digital 2" },
            { tag: "12", code: 12, text: "Brake analog 4" },
            { tag: "13", code: 13, text: "Brake pressure 1" },
            { tag: "20", code: 20, text: "Haltrive 4" },
            { tag: "21", code: 21, text: "Speed sensor 1" },
            { tag: "30", code: 30, text: "Acc 1 axis 100g - 6" },
            { tag: "40", code: 40, text: "Acc 1 axis 200g - 8" },
            { tag: "41", code: 41, text: "Temp 150°C - 1" },
            { tag: "52", code: 52, text: "Steering 4" },
            { tag: "53", code: 53, text: "Wired trigger 1" }
        ]
    }
    function test_sensorChannelFields(data) {
        compare(UiLogic.sensorChannelFields.length, 54)
        compare(UiLogic.sensorChannelFields[data.code], data.text)
    }

    function test_defaults_data() {
        return [
            { tag: "mapAltPanelVisible", name: "mapAltPanelVisible", value: true },
            { tag: "relativeVal", name: "relativeVal", value: -1 },
            { tag: "currentView", name: "currentView", value: 0 },
            { tag: "stSusp2Checked", name: "stSusp2Checked", value: true },
            { tag: "stSusp3Checked", name: "stSusp3Checked", value: false },
            { tag: "pDistChartType", name: "pDistChartType", value: 3 },
            { tag: "dynamicBalanceChartType", name: "dynamicBalanceChartType", value: 2 },
            { tag: "posVeloChartType", name: "posVeloChartType", value: 0 },
            { tag: "pImuAccYChecked", name: "pImuAccYChecked", value: true },
            { tag: "pImuAccZChecked", name: "pImuAccZChecked", value: false },
            { tag: "extDistAcc200g8Checked", name: "extDistAcc200g8Checked", value: true },
            { tag: "compInteracType", name: "compInteracType", value: 1 },
            { tag: "compR1ForkChecked", name: "compR1ForkChecked", value: true },
            { tag: "compR2ForkChecked", name: "compR2ForkChecked", value: false },
            { tag: "compR1DynamicBalanceSusp3Checked", name: "compR1DynamicBalanceSusp3Checked", value: false },
            { tag: "compR1ExtDistAcc3Checked", name: "compR1ExtDistAcc3Checked", value: true },
            { tag: "r1SDistGpsSpeedChecked", name: "r1SDistGpsSpeedChecked", value: true },
            { tag: "r2Brake2DistChecked", name: "r2Brake2DistChecked", value: false },
            { tag: "freqAnalysisSusp4Checked", name: "freqAnalysisSusp4Checked", value: true },
            { tag: "compStrokeLengthChartType", name: "compStrokeLengthChartType", value: 3 }
        ]
    }
    function test_defaults(data) {
        compare(UiLogic[data.name], data.value)
    }

    function test_constantsAndCutoffs() {
        compare([UiLogic._MTB, UiLogic._MX, UiLogic._QUAD, UiLogic._CAR], ["MTB", "MX", "QUAD", "CAR"])
        compare([UiLogic._PRESSURE, UiLogic._HALTRIVE], ["PRESSURE", "HALTRIVE"])
        compare(UiLogic.vDistCutoff, [0, 0, 0, 0])
    }
}
