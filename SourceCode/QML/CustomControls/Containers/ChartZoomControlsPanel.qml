import QtQuick 2.15
import JolTypes 1.0
import "../Basics"
import "../Advanced"

TitledPanel {
    id: panel

    property bool xAxisZoomVisible: true
    property bool yAxisZoomVisible: true

    signal xZoomPlus
    signal xZoomMinus
    signal xZoomReset
    signal yZoomPlus
    signal yZoomMinus
    signal yZoomReset

    title: qsTr("Zoom")
    width: parent ? parent.width : 0

    contentItem: Column {
        // Its own width, so that the rows' widths do not feed back into it.
        width: panel.width
        spacing: 1

        ZoomRow {
            visible: panel.xAxisZoomVisible
            label: qsTr("X - axis")
            onPlus: panel.xZoomPlus()
            onMinus: panel.xZoomMinus()
            onReset: panel.xZoomReset()
        }

        TP_Separator {
            visible: panel.xAxisZoomVisible && panel.yAxisZoomVisible
        }

        ZoomRow {
            visible: panel.yAxisZoomVisible
            label: qsTr("Y - axis")
            onPlus: panel.yZoomPlus()
            onMinus: panel.yZoomMinus()
            onReset: panel.yZoomReset()
        }
    }

    component ZoomRow: Row {
        id: row

        property string label

        signal plus
        signal minus
        signal reset

        width: parent ? parent.width : 0
        // From the font, not the caption: the caption's width follows the row's height.
        height: 1.6 * captionMetrics.height

        FontMetrics {
            id: captionMetrics
            font: caption.font
        }
        C_Text {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 3 * row.height
            leftPadding: 5
            text: row.label
            elide: Text.ElideRight
        }
        IconToolButton {
            btnIcon: "plus"
            onClicked: row.plus()
        }
        IconToolButton {
            btnIcon: "minus"
            onClicked: row.minus()
        }
        IconToolButton {
            btnIcon: "reset"
            onClicked: row.reset()
        }
    }
}
