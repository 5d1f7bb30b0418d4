import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls/TopMenuBar"

// The library menu bar, used on every system but macOS. Entries emit the commands of
// topMenuBarSignals; quitting, the view toggles, the web links and the update check act here.
C_MenuBar {
    id: menuBar

    readonly property bool runIsOpen: Jol.run.mainData.isOpen
    readonly property var menuFeatures: FeatureMgr.menu
    readonly property bool isTimingDevice: CppUiLogic.deviceType === DeviceType.Zuroza
    property alias linkageMenu: linkageMenu

    function feature(name) {
        return menuFeatures[name] === true
    }
    // A command that opens a dialog waits until the window has drawn itself without the menu
    // just closed: the dialog then opens over the view, not over the menu's last picture.
    function afterRepaint(command) {
        var window = menuBar.Window.window
        if (!window || !window.visible) {
            command()
            return
        }
        var once = function () {
            window.frameSwapped.disconnect(once)
            // Out of the drawing's own call first: the dialog runs an event loop of its own.
            Qt.callLater(command)
        }
        window.frameSwapped.connect(once)
        window.update()
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "File")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Open Run")
            shortcut: "Ctrl+O"
            svgIcon: "open_file"
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.openRun)
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: menuBar.isTimingDevice ? qsTranslate("top-menu-bar", "Save selection as new .chr file")
                                          : qsTranslate("top-menu-bar", "Save selection as new .jol file")
            enabled: menuBar.runIsOpen
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveSelecAsJolRun)
        }
        C_MenuItem {
            text: menuBar.isTimingDevice ? qsTranslate("top-menu-bar", "Save selection without stops as new .chr file")
                                          : qsTranslate("top-menu-bar", "Save selection without stops as new .jol file")
            enabled: menuBar.runIsOpen
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveSelecWithoutStopsAsJolRun)
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: qsTranslate("", "Settings")
            svgIcon: "settings"
            onTriggered: topMenuBarSignals.openSettings()
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Quit")
            shortcut: "Ctrl+Q"
            svgIcon: "exit"
            // Quitting closes the window, which asks about unsaved notes first.
            onTriggered: rootTelemetry.close()
        }
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "Export")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export raw data as CSV file")
            enabled: menuBar.runIsOpen && menuBar.feature("ExportRawDataAsCsv")
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveAsCsv)
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export raw data selection as CSV file")
            enabled: menuBar.runIsOpen && menuBar.feature("ExportRawDataAsCsv")
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveSelecAsCsv)
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export Summary data as Excel file")
            enabled: menuBar.runIsOpen && menuBar.feature("ExportSummaryAsExcel")
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.exportSummaryOnlyAsCsv)
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export Report as PDF")
            shortcut: "Ctrl+P"
            svgIcon: "pdf"
            // The report and its name are the run's that is read whole.
            enabled: menuBar.runIsOpen && !Jol.run.mainData.loading && menuBar.feature("ExportReportAsPdf")
                && !Jol.run.exportReport.generatingPDF
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.savePdfReport)
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Report Preferences") + " ..."
            onTriggered: topMenuBarSignals.reportPreferences()
        }
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "Video Overlay")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export selection for video overlay")
            svgIcon: "video_overlay"
            enabled: menuBar.runIsOpen && menuBar.feature("ExportForVideoOverlay")
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveCsvForVideoOverlay)
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Video overlay manual and resources")
            enabled: menuBar.runIsOpen
            onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/repository/video-overlay"))
        }
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "Spring Calculator")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Open spring calculator")
            onTriggered: topMenuBarSignals.openSpringCalculator()
        }
    }

    C_Menu {
        id: linkageMenu

        property bool isSwInstalled: false

        title: qsTranslate("top-menu-bar", "Linkage")
        // The other program may be installed while this one runs: ask again at each opening.
        onAboutToShow: isSwInstalled = JolSettings.isLinkageSoftwareInstalled()

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Export data for Linkage software simulation")
            svgIcon: "riding_bike"
            enabled: menuBar.runIsOpen && menuBar.feature("ExportForLinkageSoftware")
            onTriggered: menuBar.afterRepaint(topMenuBarSignals.saveForLinkageSoftware)
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Launch Linkage software")
                  + (linkageMenu.isSwInstalled ? "" : " (" + qsTranslate("top-menu-bar", "Not installed") + ")")
            enabled: linkageMenu.isSwInstalled
            onTriggered: topMenuBarSignals.openLinkageSoftware()
        }
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "View")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Show Map/Altitude")
            checkable: true
            checked: UiLogic.mapAltPanelVisible
            onTriggered: UiLogic.mapAltPanelVisible = !UiLogic.mapAltPanelVisible
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Full Screen")
            shortcut: "F11"
            svgIcon: "open_in_full"
            onTriggered: {
                var window = menuBar.Window.window
                if (!window)
                    return
                if (window.visibility === Window.FullScreen)
                    window.showMaximized()
                else
                    window.showFullScreen()
            }
        }
    }

    C_Menu {
        title: qsTranslate("top-menu-bar", "About")

        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Our website")
            svgIcon: "globe"
            onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/"))
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Online store")
            onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/store"))
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Resources")
            onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/repository"))
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "About us")
            onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/about"))
        }
        C_MenuSeparator {}
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Check for updates")
            svgIcon: "synchronize"
            onTriggered: {
                Jol.updater.notifyOnFinish = true
                Jol.updater.checkForUpdate()
            }
        }
        C_MenuItem {
            text: qsTranslate("top-menu-bar", "Version") + " " + UiSettings.appVersion
            enabled: false
        }
    }
}
