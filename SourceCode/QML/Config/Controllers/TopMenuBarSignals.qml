import QtQml 2.15

// The commands of the menu bars. Entries emit these; one handler on the inspection page (and
// the runs browser for openRun) performs them.
QtObject {
    signal openRun
    signal saveSelecAsJolRun
    signal saveSelecWithoutStopsAsJolRun
    signal openSettings
    signal saveAsCsv
    signal saveSelecAsCsv
    signal exportSummaryOnlyAsCsv
    signal savePdfReport
    signal reportPreferences
    signal saveCsvForVideoOverlay
    signal openSpringCalculator
    signal saveForLinkageSoftware
    signal openLinkageSoftware
}
