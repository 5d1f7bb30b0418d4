import QtQuick 2.15
import QtQml 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuCharts"
import "../../../CustomControls/Custom"

// Amplitude spectra of the main run's suspension travel, velocity and acceleration against
// frequency (0 to 100 Hz), one axis per family. Each axis runs from 0 to the rounded-up
// largest whole-spectrum maximum of its checked series, which a render of a new window leaves
// as it is: the spectra cover the whole run.
AnalysisChartFrame {
    id: root

    readonly property real xMaxValue: 100
    readonly property bool wheel: CppUiLogic.suspTravelType !== SuspTravelType.Suspension
    property alias suspAxis: suspAxis
    property alias velocityAxis: velocityAxis
    property alias accelerationAxis: accelerationAxis
    property alias seriesInstantiator: seriesInstantiator

    // Families in series order: name part, columns, flag prefix, axis.
    readonly property var families: [
        { key: "freqAnalysisSusp", column: "SuspensionFFT", flag: "freqAnalysisSusp" },
        { key: "freqAnalysisSuspVelocity", column: "SuspensionVelocityFFT", flag: "freqAnalysisSuspVelocity" },
        { key: "freqAnalysisSuspAcceleration", column: "SuspensionAccelerationFFT", flag: "freqAnalysisSuspAcceleration" }
    ]
    readonly property var axes: [suspAxis, velocityAxis, accelerationAxis]
    // The first series, for the documents that read one (report pages).
    readonly property QtObject chartItem: allSeries.length > 0 ? allSeries[0] : null

    function familyChecked(f) {
        var name = families[f].flag
        return UiLogic[name + "1Checked"] || UiLogic[name + "2Checked"] || UiLogic[name + "3Checked"]
                || UiLogic[name + "4Checked"]
    }
    // Series i: family i / 4, suspension i % 4 + 1.
    function seriesSpec(i) {
        var f = families[Math.floor(i / 4)]
        var n = i % 4 + 1
        return { name: f.key + n + "Item", family: Math.floor(i / 4), flag: f.flag + n + "Checked",
                 xColumn: DataFields[f.column + "_xAxis"], yColumn: DataFields[f.column + n], role: "susp" + n }
    }
    readonly property var allSeries: {
        var list = []
        for (var i = 0; i < seriesInstantiator.count; ++i)
            list.push(seriesInstantiator.objectAt(i))
        return list
    }
    // The smallest whole number not below the largest maximum of a family's checked spectra;
    // 0 when none is checked.
    function axisMaxValue(f) {
        var top = 0
        for (var i = 0; i < allSeries.length; ++i) {
            var s = allSeries[i]
            if (s && s.spec.family === f && UiLogic[s.spec.flag] && isFinite(s.maxValue))
                top = Math.max(top, s.maxValue)
        }
        return Math.ceil(top)
    }
    // The spectra's revision when the figures were last taken (-1: never).
    property int figuresRevision: -1
    function refreshFigures() {
        figuresRevision = Jol.run.mainData.fastFourierTransform.spectraRevision()
        for (var i = 0; i < seriesInstantiator.count; ++i) {
            var s = seriesInstantiator.objectAt(i)
            s.updateAgregate(true)
            s.updateRangeAgregate()
        }
    }

    pickableSeries: allSeries
    toolsOnPlot: false
    hintText: qsTr("The frequency analysis shows how strongly the suspension moves at each frequency: a peak marks a frequency at which the travel, velocity or acceleration repeats often.")
    chart: jolChart

    readonly property int chartType: UiLogic.freqAnalysisChartType
    onChartTypeChanged: repaintTimer.restart()

    Connections {
        target: JolSM.frequencyAnalysisView
        function onApplySelection(name) {
            // A window the spectra do not follow changes nothing drawn here: the figures and
            // the picture stay until the spectra themselves change.
            if (!CppUiLogic.freqAnalysisSyncSelec
                    && root.figuresRevision === Jol.run.mainData.fastFourierTransform.spectraRevision())
                return
            root.refreshFigures()
            chart.dirty = true
        }
        // A configuration (travel type or unit) may have recomputed the spectra.
        function onConfigureCharts(name) {
            root.refreshFigures()
            chart.dirty = true
        }
        function onUpdateCharts(name) {
            if (root.active)
                chart.updateChart()
        }
    }

    // The run computes its spectra only while a chart shows them: this one while it is on
    // screen (the page shown, or the dialog open), and only the spectra checked, one bit each
    // in series order.
    readonly property bool showsSpectra: visible && active
    readonly property int shownSpectra: {
        var bits = 0
        for (var i = 0; i < 12; ++i) {
            if (UiLogic[seriesSpec(i).flag] === true)
                bits |= 1 << i
        }
        return bits
    }
    onShowsSpectraChanged: Jol.run.mainData.fastFourierTransform.setWanted(root, showsSpectra, shownSpectra)
    onShownSpectraChanged: if (showsSpectra) Jol.run.mainData.fastFourierTransform.setWanted(root, true, shownSpectra)
    Component.onCompleted: if (showsSpectra) Jol.run.mainData.fastFourierTransform.setWanted(root, true, shownSpectra)

    // The spectra are computed off the GUI thread: they are drawn when they arrive.
    Connections {
        target: Jol.run.mainData.fastFourierTransform
        function onSpectraChanged() {
            root.refreshFigures()
            chart.dirty = true
            if (root.active)
                chart.updateChart()
        }
    }

    JolChart {
        id: jolChart
        anchors.fill: parent
        // The tools sit at the frame's top right, where the right axes' top labels are: the
        // chart starts below them.
        anchors.topMargin: root.tools.visible && root.tools.width > 0 ? root.tools.y + root.tools.height : 0
        decimalNumbers: 0

        // The spectra take seconds on a long run: the chart shows that they are on their way.
        LoadingSpinner {
            id: busySpinner
            objectName: "frequencyBusyIndicator"
            anchors.centerIn: parent
            width: 64
            visible: root.showsSpectra && Jol.run.mainData.fastFourierTransform.busy
            loading: visible
        }
        xMin: 0
        xMax: root.xMaxValue
        xLabel: qsTr("Frequency (Hz)")
        // Left at false by this view: every row of the spectra, which cover the whole run.
        syncSelection: CppUiLogic.freqAnalysisSyncSelec

        JolAxis {
            id: suspAxis
            objectName: "freqAnalysisChartSuspAxis"
            label: root.wheel ? qsTr("Wheel - Amplitude") : qsTr("Suspension - Amplitude")
            axisPosition: JolAxis.AxisLeft
            visible: root.familyChecked(0)
            axisMin: 0
            axisMax: root.axisMaxValue(0)
            tickCount: 1
            tickStyle: JolAxis.TickStepStyle
            decimalNumbers: 0
        }
        JolAxis {
            id: velocityAxis
            objectName: "freqAnalysisChartVelocityAxis"
            label: root.wheel ? qsTr("Wheel velocity - Amplitude") : qsTr("Suspension velocity - Amplitude")
            axisPosition: JolAxis.AxisRight
            visible: root.familyChecked(1)
            axisMin: 0
            axisMax: root.axisMaxValue(1)
            tickCount: 1
            tickStyle: JolAxis.TickStepStyle
            decimalNumbers: 0
        }
        JolAxis {
            id: accelerationAxis
            objectName: "freqAnalysisChartAccelerationAxis"
            label: root.wheel ? qsTr("Wheel Acceleration - Amplitude") : qsTr("Suspension Acceleration - Amplitude")
            axisPosition: JolAxis.AxisRight
            visible: root.familyChecked(2)
            axisMin: 0
            axisMax: root.axisMaxValue(2)
            tickCount: 1
            tickStyle: JolAxis.TickStepStyle
            decimalNumbers: 0
        }

        // An instantiator, not a repeater: its objects are its QObject children, so the chart
        // finds them among its descendants; each is placed in the chart for its visibility.
        Instantiator {
            id: seriesInstantiator
            model: 12

            delegate: JolChartItem {
                id: series

                readonly property var spec: root.seriesSpec(index)

                parent: jolChart
                objectName: spec.name
                model: Jol.run.mainData.model
                chartType: root.chartType
                xColumn: spec.xColumn
                yColumn: spec.yColumn
                axis: root.axes[spec.family]
                chartColor: Palette[spec.role]

                Binding on visible {
                    value: UiLogic[series.spec.flag] === true
                    delayed: true
                }
            }
        }
    }
}
