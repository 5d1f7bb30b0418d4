import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// The "Dynamic balance" tab: the legend of both runs, peak velocity against stroke length
// and against the position of the peak.
Item {
    id: tab

    property alias legend: legend
    property alias balanceChart: balanceChart
    property alias positionChart: positionChart
    property alias balanceDialog: balanceDialog
    property alias positionDialog: positionDialog

    objectName: "compDynamicBalanceTab"

    // A tab comes to life after the last selection cycle: it draws what is there now.
    Component.onCompleted: {
        balanceChart.renderJolChart()
        positionChart.renderJolChart()
    }

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Controls_CompDynamicBalance {
            id: legend
        }

        Chart_CompDynamicBalance {
            id: balanceChart
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: balanceDialog.open()
        }

        Chart_CompDynamicPosition {
            id: positionChart
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: positionDialog.open()
        }
    }

    Dialog_CompDynamicBalance {
        id: balanceDialog
    }
    Dialog_CompDynamicPosition {
        id: positionDialog
    }
}
