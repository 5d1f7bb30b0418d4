import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/DialogCharts"

// The container of one distribution chart on a page or in a dialog: the chart fills it, its
// tools sit in a row at the top right, 10 px in (or, with `toolsAt`, at a given point), and a
// double click on the chart asks for the enlarged chart. A chart with an interactor (given as
// `interactor`) hears the double click through it; with `rightDoubleClick` a mouse area over
// the chart takes the right button only, so left clicks still reach the chart.
C_Container {
    id: frame

    default property alias content: holder.data
    property alias tools: toolsRow.data
    property alias toolsContainer: toolsContainer
    // Where the tools' top-left corner goes; undefined: the top right, 10 px in.
    property var toolsAt: undefined
    property bool rightDoubleClick: false
    property Item interactor: null

    signal openRequested

    // Under the chart, which takes no mouse events itself.
    MouseArea {
        anchors.fill: parent
        enabled: !frame.rightDoubleClick && !frame.interactor
        acceptedButtons: Qt.LeftButton
        onDoubleClicked: frame.openRequested()
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        enabled: frame.rightDoubleClick
        visible: enabled
        acceptedButtons: Qt.RightButton
        onDoubleClicked: frame.openRequested()
    }

    Connections {
        target: frame.interactor && !frame.rightDoubleClick ? frame.interactor.mouseArea : null
        function onDoubleClicked(mouse) {
            if (mouse.button === Qt.LeftButton)
                frame.openRequested()
        }
    }

    ChartToolsContainer {
        id: toolsContainer
        visible: !inReportPicture && toolsRow.children.length > 0
        x: frame.toolsAt !== undefined ? frame.toolsAt.x : frame.width - width - 10
        y: frame.toolsAt !== undefined ? frame.toolsAt.y : 10

        Row {
            id: toolsRow
        }
    }
}
