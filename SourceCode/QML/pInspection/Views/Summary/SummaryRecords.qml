import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The two summary records a panel reads, and a revision that moves at every end signal of
// the summaries: the summary writes section and axis members without signals of their own,
// so a figure that reads one of them also reads the revision.
QtObject {
    id: records

    // The comparison record only while the comparison run is open.
    readonly property QtObject main: jolSummaryData
    readonly property QtObject comp: jolComparRun.isOpen ? jolSummaryData2 : null
    readonly property bool isComparison: typeof isCompView !== "undefined" ? isCompView : false
    property int revision: 0

    property list<QtObject> _listeners: [
        Connections {
            target: jolSummary
            function onSummaryDataChanged() { ++records.revision }
        },
        Connections {
            target: jolSummary2
            function onSummaryDataChanged() { ++records.revision }
        },
        Connections {
            target: jolSummaryData
            function onSuspWheelSectionChanged() { ++records.revision }
        },
        Connections {
            target: jolSummaryData2
            function onSuspWheelSectionChanged() { ++records.revision }
        }
    ]

    // A number with the given decimals, read again at every revision.
    function fixed(value, decimals) {
        return revision >= 0 ? UiSettings.fixed(Number(value), decimals) : ""
    }
    function section(record, index) {
        return revision >= 0 && record ? record.suspWheelSection[index] : null
    }
    // Whether the open run of the main (false) or of the comparison record (true) carries a
    // channel (a DataFields key): a figure of a sensor the run does not have reads "-", not 0.
    // Without an open run the records show as they are.
    function carries(comparison, column) {
        var run = comparison ? jolComparRun : jolMainRun
        if (revision < 0 || !run.isOpen)
            return true
        return run.model !== null && run.model.getColumnLimit(column) > 0
    }
    // Whether the run's GPS had a fix: a receiver without one reports 0, 0 throughout.
    function hasGpsFix(comparison) {
        var run = comparison ? jolComparRun : jolMainRun
        if (!carries(comparison, DataFields.GpsSpeed))
            return false
        if (!run.isOpen)
            return true
        var model = run.model
        return model.gpsLatMin !== 0 || model.gpsLatMax !== 0 || model.gpsLonMin !== 0 || model.gpsLonMax !== 0
    }
}
