pragma Singleton
import QtQuick 2.15

// Sizes, fonts and paths of the interface, derived once from the first screen.
// The derivations are plain functions of the screen metrics so they can be checked
// without a screen.
QtObject {
    id: uiSettings

    readonly property string appName: "JOL Telemetry"
    readonly property string appVersion: Qt.application.version

    readonly property var currentScreen: Qt.application.screens[0]
    // The program only reads these three. The window tests and the screenshot tool set them to
    // lay the interface out as on another screen (the offscreen platform's screen is 800 x 600).
    property int screenHeight: currentScreen ? currentScreen.height : 0
    property int screenWidth: currentScreen ? currentScreen.width : 0
    // Dots per millimetre.
    property real pixelDensity: currentScreen ? currentScreen.pixelDensity : 0

    readonly property bool lowerDensityScreen: isLowerDensity(pixelDensity)
    readonly property bool lowerResolutionScreen: isLowerResolution(screenHeight)

    readonly property int spacing: spacingFor(lowerDensityScreen, lowerResolutionScreen)
    readonly property int radiusH: radiusHFor(lowerDensityScreen)
    readonly property int radiusL: 5

    property bool leftBarCollapsed: false
    readonly property int leftBarOpenedWidth: leftBarWidthFor(screenWidth)
    readonly property int unitHeight: unitHeightFor(leftBarOpenedWidth, lowerDensityScreen)

    readonly property string fontFamily: "jost"
    readonly property real fontSizeRatio: fontSizeRatioFor(lowerDensityScreen, lowerResolutionScreen)

    readonly property bool isWindows: Qt.platform.os === "windows"
    readonly property bool isMacOS: Qt.platform.os === "osx"

    readonly property string folderPrefix: "file:///"
    readonly property QtObject _program: Qt.createComponent("ProgramSingletons.qml").createObject(uiSettings)
    property string runsBrowserPath: folderPrefix + _program.jolSettings.defaultRunsRootPath
    property string downloadedRunsPath: runsBrowserPath

    readonly property string iconsPath: "qrc:/Resources/SVG/"
    readonly property string imgPath: "qrc:/Resources/Images/"
    readonly property string pngPath: "qrc:/Resources/PNG/"

    // A figure with the given decimals; "-" for a figure without a value (NaN, infinity).
    function fixed(value, decimals) {
        if (typeof value !== "number" || !isFinite(value))
            return "-"
        var text = value.toFixed(decimals)
        // A value that rounds to zero carries no sign: "-0.00" is not a figure.
        return /^-[0.]*$/.test(text) ? text.substring(1) : text
    }

    function isLowerDensity(density) {
        return density < 4
    }
    function isLowerResolution(height) {
        return height <= 900
    }
    function spacingFor(lowDensity, lowResolution) {
        return (lowDensity || lowResolution) ? 5 : 10
    }
    function radiusHFor(lowDensity) {
        return lowDensity ? 5 : 10
    }
    function leftBarWidthFor(width) {
        return Math.trunc(width * 0.15)
    }
    function unitHeightFor(leftBarWidth, lowDensity) {
        var h = leftBarWidth * 0.15
        return Math.trunc(lowDensity ? h : Math.max(h, 40))
    }
    function fontSizeRatioFor(lowDensity, lowResolution) {
        return (lowDensity && lowResolution) ? 0.7 : 1
    }
}
