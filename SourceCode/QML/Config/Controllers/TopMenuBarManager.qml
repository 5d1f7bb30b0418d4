import QtQml 2.15
import JolEnums 1.0

// Performs the menu commands. Lives on the inspection page, whose names (jolExportRun,
// settingsWindow, the pop-ups) it reaches through the QML scope.
Connections {
    target: topMenuBarSignals

    function onSaveSelecAsJolRun() { jolExportRun.invokeExport(ExportRunType.SelectionOnly) }
    function onSaveSelecWithoutStopsAsJolRun() { jolExportRun.invokeExport(ExportRunType.SelectionWithoutStops) }
    function onOpenSettings() { settingsWindow.show() }
    function onSaveAsCsv() { jolExportRun.invokeExport(ExportRunType.AsCSV) }
    function onSaveSelecAsCsv() { jolExportRun.invokeExport(ExportRunType.SelectionAsCSV) }
    function onExportSummaryOnlyAsCsv() { jolExportRun.invokeExport(ExportRunType.SummaryOnlyAsCSV) }
    function onSavePdfReport() { jolExportReport.invokeExport() }
    function onReportPreferences() { popup_reportSettings.open() }
    function onSaveCsvForVideoOverlay() { jolExportRun.invokeExport(ExportRunType.VideoOverlayData) }
    function onOpenSpringCalculator() { popup_springCalc.open() }
    function onSaveForLinkageSoftware() { jolExportRun.invokeExport(ExportRunType.SelectionForLinkage) }
    function onOpenLinkageSoftware() { jolExportRun.openLinkageSoftware() }
}
