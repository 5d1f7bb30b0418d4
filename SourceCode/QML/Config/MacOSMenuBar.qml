import QtQuick 2.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0

// The native menu bar of macOS, attached to the window. The same commands as the library menu
// bar, without icons, without "Full Screen" and with only the export entry in the linkage menu.
Item {
    id: holder

    readonly property bool runIsOpen: Jol.run.mainData.isOpen
    readonly property var menuFeatures: FeatureMgr.menu
    readonly property bool isTimingDevice: CppUiLogic.deviceType === DeviceType.Zuroza

    function feature(name) {
        return menuFeatures[name] === true
    }

    Platform.MenuBar {
        window: holder.Window.window

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "File")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Open Run")
                shortcut: StandardKey.Open
                onTriggered: topMenuBarSignals.openRun()
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: holder.isTimingDevice ? qsTranslate("top-menu-bar", "Save selection as new .chr file")
                                            : qsTranslate("top-menu-bar", "Save selection as new .jol file")
                enabled: holder.runIsOpen
                onTriggered: topMenuBarSignals.saveSelecAsJolRun()
            }
            Platform.MenuItem {
                text: holder.isTimingDevice ? qsTranslate("top-menu-bar", "Save selection without stops as new .chr file")
                                            : qsTranslate("top-menu-bar", "Save selection without stops as new .jol file")
                enabled: holder.runIsOpen
                onTriggered: topMenuBarSignals.saveSelecWithoutStopsAsJolRun()
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: qsTranslate("", "Settings")
                shortcut: StandardKey.Preferences
                role: Platform.MenuItem.PreferencesRole
                onTriggered: topMenuBarSignals.openSettings()
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Quit")
                shortcut: StandardKey.Quit
                role: Platform.MenuItem.QuitRole
                // Quitting closes the window, which asks about unsaved notes first.
                onTriggered: rootTelemetry.close()
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "Export")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export raw data as CSV file")
                enabled: holder.runIsOpen && holder.feature("ExportRawDataAsCsv")
                onTriggered: topMenuBarSignals.saveAsCsv()
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export raw data selection as CSV file")
                enabled: holder.runIsOpen && holder.feature("ExportRawDataAsCsv")
                onTriggered: topMenuBarSignals.saveSelecAsCsv()
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export Summary data as Excel file")
                enabled: holder.runIsOpen && holder.feature("ExportSummaryAsExcel")
                onTriggered: topMenuBarSignals.exportSummaryOnlyAsCsv()
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export Report as PDF")
                shortcut: StandardKey.Print
                enabled: holder.runIsOpen && !Jol.run.mainData.loading && holder.feature("ExportReportAsPdf")
                    && !Jol.run.exportReport.generatingPDF
                onTriggered: topMenuBarSignals.savePdfReport()
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Report Preferences") + " ..."
                onTriggered: topMenuBarSignals.reportPreferences()
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "Video Overlay")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export selection for video overlay")
                enabled: holder.runIsOpen && holder.feature("ExportForVideoOverlay")
                onTriggered: topMenuBarSignals.saveCsvForVideoOverlay()
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Video overlay manual and resources")
                enabled: holder.runIsOpen
                onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/repository/video-overlay"))
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "Spring Calculator")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Open spring calculator")
                onTriggered: topMenuBarSignals.openSpringCalculator()
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "Linkage")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Export data for Linkage software simulation")
                enabled: holder.runIsOpen && holder.feature("ExportForLinkageSoftware")
                onTriggered: topMenuBarSignals.saveForLinkageSoftware()
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "View")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Show Map/Altitude")
                checkable: true
                checked: UiLogic.mapAltPanelVisible
                onTriggered: UiLogic.mapAltPanelVisible = !UiLogic.mapAltPanelVisible
            }
        }

        Platform.Menu {
            title: qsTranslate("top-menu-bar", "About")

            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Our website")
                onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/"))
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Online store")
                onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/store"))
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Resources")
                onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/repository"))
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "About us")
                onTriggered: Qt.openUrlExternally(JolSettings.makerSitePage("/about"))
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Check for updates")
                onTriggered: {
                    Jol.updater.notifyOnFinish = true
                    Jol.updater.checkForUpdate()
                }
            }
            Platform.MenuItem {
                text: qsTranslate("top-menu-bar", "Version") + " " + UiSettings.appVersion
                enabled: false
            }
        }
    }
}
