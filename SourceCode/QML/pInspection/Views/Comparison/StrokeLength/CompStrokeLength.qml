import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// The "Stroke length" tab: the legend of both runs, their stroke-length histograms and, with
// two suspensions, their deep-stroke counts.
Item {
    id: tab

    property alias legend: legend
    property alias strokeChart: strokeChart
    property alias deepChart: deepChart
    property alias strokeDialog: strokeDialog
    property alias deepDialog: deepDialog

    objectName: "compStrokeLengthTab"

    // A tab comes to life after the last selection cycle: it draws what is there now.
    Component.onCompleted: {
        strokeChart.renderJolChart()
        deepChart.renderJolChart()
    }

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Controls_CompStrokeLength {
            id: legend
        }

        Chart_CompStrokeLength {
            id: strokeChart
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: strokeDialog.open()
        }

        Chart_CompDeepStroke {
            id: deepChart
            visible: CppUiLogic.suspCount === 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: deepDialog.open()
        }
    }

    Dialog_CompStrokeLength {
        id: strokeDialog
    }
    Dialog_CompDeepStroke {
        id: deepDialog
    }
}
