import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0

TestCase {
    name: "UiSettings"

    function test_leftBarAndUnitHeight_data() {
        return [
            { tag: "1920 wide", width: 1920, lowDensity: false, bar: 288, unit: 43 },
            { tag: "1366 wide raised to 40", width: 1366, lowDensity: false, bar: 204, unit: 40 },
            { tag: "1366 wide, low density", width: 1366, lowDensity: true, bar: 204, unit: 30 },
            { tag: "3840 wide", width: 3840, lowDensity: false, bar: 576, unit: 86 },
            { tag: "no screen", width: 0, lowDensity: true, bar: 0, unit: 0 }
        ]
    }
    function test_leftBarAndUnitHeight(data) {
        var bar = UiSettings.leftBarWidthFor(data.width)
        compare(bar, data.bar)
        compare(UiSettings.unitHeightFor(bar, data.lowDensity), data.unit)
    }

    function test_screenClasses_data() {
        return [
            { tag: "900 high is low resolution", height: 900, density: 5, spacing: 5, radiusH: 10, ratio: 1 },
            { tag: "901 high, density 4", height: 901, density: 4, spacing: 10, radiusH: 10, ratio: 1 },
            { tag: "low density only", height: 1080, density: 3.9, spacing: 5, radiusH: 5, ratio: 1 },
            { tag: "both low", height: 768, density: 3, spacing: 5, radiusH: 5, ratio: 0.7 }
        ]
    }
    function test_screenClasses(data) {
        var lowDensity = UiSettings.isLowerDensity(data.density)
        var lowRes = UiSettings.isLowerResolution(data.height)
        compare(UiSettings.spacingFor(lowDensity, lowRes), data.spacing)
        compare(UiSettings.radiusHFor(lowDensity), data.radiusH)
        compare(UiSettings.fontSizeRatioFor(lowDensity, lowRes), data.ratio)
    }

    function test_propertiesFollowTheFirstScreen() {
        var screen = Qt.application.screens[0]
        compare(UiSettings.screenWidth, screen.width)
        compare(UiSettings.screenHeight, screen.height)
        compare(UiSettings.leftBarOpenedWidth, UiSettings.leftBarWidthFor(screen.width))
        compare(UiSettings.unitHeight, UiSettings.unitHeightFor(UiSettings.leftBarOpenedWidth,
                                                                UiSettings.lowerDensityScreen))
        compare(UiSettings.spacing, UiSettings.spacingFor(UiSettings.lowerDensityScreen,
                                                          UiSettings.lowerResolutionScreen))
        compare(UiSettings.radiusL, 5)
    }

    function test_fixedValues() {
        compare(UiSettings.appName, "JOL Telemetry")
        compare(UiSettings.appVersion, Qt.application.version)
        compare(UiSettings.fontFamily, "jost")
        compare(UiSettings.iconsPath, "qrc:/Resources/SVG/")
        compare(UiSettings.imgPath, "qrc:/Resources/Images/")
        compare(UiSettings.pngPath, "qrc:/Resources/PNG/")
        compare(UiSettings.folderPrefix, "file:///")
        compare(UiSettings.isWindows, false)
        compare(UiSettings.isMacOS, false)
        compare(UiSettings.leftBarCollapsed, false)
    }

    function test_runsPaths() {
        compare(UiSettings.runsBrowserPath, "file:///" + JolSettings.defaultRunsRootPath)
        compare(UiSettings.downloadedRunsPath, UiSettings.runsBrowserPath)
        var saved = UiSettings.runsBrowserPath
        UiSettings.runsBrowserPath = "file:///tmp/runs"
        compare(UiSettings.downloadedRunsPath, "file:///tmp/runs")
        UiSettings.runsBrowserPath = saved
    }
}
