import QtQuick 2.15
import JolTypes 1.0
import "../Map_Altitude"

// What the PDF report pictures: the main run's GPS track and the ten report pages, kept
// rendered beneath the inspection page that covers them. The export grabs each by its object
// name; a page repaints its charts when an export starts, only while its flag is on. Between
// exports the charts hold no pixels.
Item {
    id: reportComponents

    readonly property QtObject jolExportReport: Jol.run.exportReport
    readonly property QtObject jolLeverage: Jol.run.leverage
    readonly property QtObject jolComparison: Jol.run.comparison
    readonly property QtObject jolLapFinder: Jol.run.lapFinder
    readonly property QtObject jolAutoTune: Jol.run.autoTune
    readonly property QtObject jolExportRun: Jol.run.exportRun
    readonly property QtObject jolModel: Jol.run.mainData.model
    readonly property QtObject jolModel2: Jol.run.comparData.model
    readonly property QtObject jolMapChars: Jol.run.mapCharacteristics
    readonly property QtObject jolMainRun: Jol.run.mainData
    readonly property QtObject jolComparRun: Jol.run.comparData
    readonly property QtObject jolNotes: Jol.run.mainData.notes
    readonly property QtObject jolNotesData: Jol.run.mainData.notes.notesData
    readonly property QtObject jolHeaderData: Jol.run.mainData.header.headerData
    readonly property QtObject jolSummary: Jol.run.mainData.summary
    readonly property QtObject jolSummaryData: Jol.run.mainData.summary.summaryData
    // The summary panels read the comparison run's record beside the main one.
    readonly property QtObject jolSummary2: Jol.run.comparData.summary
    readonly property QtObject jolSummaryData2: Jol.run.comparData.summary.summaryData

    // The items in the order the report prints them.
    readonly property var reportItems: [gpsView, notesPage, summaryPage, stackPage, posDistPage, veloDistPage,
                                        strokeLengthPage, accGyroPage, brakesSpeedPage, posVsVeloPage,
                                        incChartsPage]
    readonly property alias column: column

    objectName: "exportReportComponents"
    // Every chart of the pages is held back from the moment it is made, however late: an export
    // lets them draw for its pictures.
    JolChart.heldBack: true

    // Covered by the inspection page, the pages' charts hold their pixels only for a picture.
    Component.onCompleted: jolExportReport.setReportPages(reportComponents)

    Column {
        id: column

        GpsView {
            id: gpsView
            objectName: "GpsView"
            width: 900
            height: 510
            showAllDots: false
            // Pictured only by an export: the hidden map does not remake the track at every selection.
            drawsTrack: jolExportReport.generatingPDF
        }
        Notes_Page {
            id: notesPage
            objectName: "NotesView_Report"
        }
        Summary_Page {
            id: summaryPage
            objectName: "SummaryView_Report"
        }
        LeverageSuspension_Page {
            id: stackPage
            objectName: "LeverageSuspensionView_Report"
        }
        PosDistrib_Page {
            id: posDistPage
            objectName: "PositionDistribView_Report"
        }
        VeloDistrib_Page {
            id: veloDistPage
            objectName: "VelocityDistribView_Report"
        }
        StrokeLength_Page {
            id: strokeLengthPage
            objectName: "StrokeLengthView_Report"
        }
        AccGyroDistrib_Page {
            id: accGyroPage
            objectName: "AccGyroDistributionView_Report"
        }
        BrakesSpeed_Page {
            id: brakesSpeedPage
            objectName: "BrakesSpeedView_Report"
        }
        PosVsVelo_Page {
            id: posVsVeloPage
            objectName: "PositionVsVelocityView_Report"
        }
        IncrementalCharts_Page {
            id: incChartsPage
            objectName: "IncrementalChartsView_Report"
        }
    }
}
