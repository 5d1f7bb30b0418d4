import QtQuick 2.15
import QtQuick.Window 2.15
import QtLocation 5.15
import QtPositioning 5.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/GPS"
import "../../Views/Map_Altitude"

// The lap manager's map: the main run's track, the start, finish and split lines, and the
// tools that draw them. A drawn line is handed to the lap finder as (latitude, longitude)
// points when the mouse is released.
Item {
    id: view

    readonly property int navigation: 0
    readonly property int placeStart: 1
    readonly property int placeFinish: 2
    readonly property int placeSplits: 3

    // Whether the map service draws imagery (the map view's choice).
    property bool useService: false
    property int mapTool: navigation
    property int splitCounter: 0

    // The lines' ends as the map shows them.
    property var startEdge1: QtPositioning.coordinate(0, 0)
    property var startEdge2: QtPositioning.coordinate(0, 0)
    property var finishEdge1: QtPositioning.coordinate(0, 0)
    property var finishEdge2: QtPositioning.coordinate(0, 0)
    property var splitEdges1: emptySplits()
    property var splitEdges2: emptySplits()
    // The track's path, rebuilt when a selection of the whole run is applied. Every position of
    // the run makes one coordinate (tens of milliseconds on an hour's run): while the pop-up is
    // closed the rebuild waits until it shows.
    property var trackPath: QtPositioning.path()
    property bool _trackOwed: false

    readonly property alias map: mapLoader.item
    readonly property bool openLap: jolLapFinder.isOpenLap

    function emptySplits() {
        var ends = []
        for (var i = 0; i < 10; ++i)
            ends.push(QtPositioning.coordinate(0, 0))
        return ends
    }
    function toCoordinate(point) {
        return QtPositioning.coordinate(point.x, point.y)
    }
    function toPoint(coordinate) {
        return Qt.point(coordinate.latitude, coordinate.longitude)
    }
    function setSplitEdge(first, slot, coordinate) {
        var ends = first ? splitEdges1.slice() : splitEdges2.slice()
        ends[slot] = coordinate
        if (first)
            splitEdges1 = ends
        else
            splitEdges2 = ends
    }

    // Every GPS position of the model, as one path built by the lap finder; a path cut short by
    // a position off the globe leaves the track as it was, as the map would.
    function rebuildTrack() {
        _trackOwed = false
        var path = jolLapFinder.wholeTrack()
        if (path.size() === jolModel.getColumnLimit(DataFields.Latitude))
            trackPath = path
    }
    onVisibleChanged: if (visible && _trackOwed) rebuildTrack()

    // Drawing: the press places both ends, the second follows the mouse, the release hands
    // the line to the lap finder.
    function beginLine(coordinate) {
        moveLine(coordinate, true)
        moveLine(coordinate, false)
    }
    function moveLine(coordinate, first) {
        switch (mapTool) {
        case placeStart:
            if (first) startEdge1 = coordinate; else startEdge2 = coordinate
            break
        case placeFinish:
            if (first) finishEdge1 = coordinate; else finishEdge2 = coordinate
            break
        case placeSplits:
            setSplitEdge(first, splitCounter, coordinate)
            break
        }
    }
    function endLine() {
        switch (mapTool) {
        case placeStart:
            jolLapFinder.startP1 = toPoint(startEdge1)
            jolLapFinder.startP2 = toPoint(startEdge2)
            break
        case placeFinish:
            jolLapFinder.endP1 = toPoint(finishEdge1)
            jolLapFinder.endP2 = toPoint(finishEdge2)
            break
        case placeSplits:
            var slot = splitCounter
            var p1 = splitEdges1[slot]
            var p2 = splitEdges2[slot]
            jolLapFinder.splitP1 = toPoint(p1)
            jolLapFinder.splitP2 = toPoint(p2)
            // An end equal to the previous split's fires no change signal: the slot gets its
            // ends here in any case.
            setSplitEdge(true, slot, p1)
            setSplitEdge(false, slot, p2)
            jolLapFinder.updateSplitPointP1(slot, p1)
            jolLapFinder.updateSplitPointP2(slot, p2)
            splitCounter = (slot + 1) % 10
            break
        }
    }

    Connections {
        target: JolSM
        function onApplySelection() {
            if (SelecMgr.selectionFromAxis !== 0 || SelecMgr.selectionToAxis !== 1)
                return
            if (view.visible)
                view.rebuildTrack()
            else
                view._trackOwed = true
        }
    }

    Connections {
        target: jolLapFinder
        function onStartP1Changed() { view.startEdge1 = view.toCoordinate(jolLapFinder.startP1) }
        function onStartP2Changed() { view.startEdge2 = view.toCoordinate(jolLapFinder.startP2) }
        function onEndP1Changed() { view.finishEdge1 = view.toCoordinate(jolLapFinder.endP1) }
        function onEndP2Changed() { view.finishEdge2 = view.toCoordinate(jolLapFinder.endP2) }
        function onSplitP1Changed() {
            var coordinate = view.toCoordinate(jolLapFinder.splitP1)
            view.setSplitEdge(true, view.splitCounter, coordinate)
            jolLapFinder.updateSplitPointP1(view.splitCounter, coordinate)
        }
        function onSplitP2Changed() {
            var coordinate = view.toCoordinate(jolLapFinder.splitP2)
            view.setSplitEdge(false, view.splitCounter, coordinate)
            jolLapFinder.updateSplitPointP2(view.splitCounter, coordinate)
        }
        function onSplitLoadedFromFile(p1, p2, pos) {
            if (pos < 0 || pos >= 10)
                return
            view.setSplitEdge(true, pos, p1)
            view.setSplitEdge(false, pos, p2)
        }
        function onDeleteSplits() {
            view.splitEdges1 = view.emptySplits()
            view.splitEdges2 = view.emptySplits()
            view.splitCounter = 0
        }
    }

    // The map is made once the pop-up first shows it: a map needs its window when it starts.
    property bool everShown: false
    readonly property bool inWindow: Window.window !== null
    onInWindowChanged: if (inWindow) everShown = true

    Loader {
        id: mapLoader
        anchors.fill: parent
        active: view.everShown
        sourceComponent: view.useService ? serviceMap : offlineMap
    }

    Component {
        id: serviceMap
        LapsMap {
            lapsView: view
            plugin: MapServicePlugin {}
        }
    }
    Component {
        id: offlineMap
        LapsMap {
            lapsView: view
            plugin: Plugin { name: "itemsoverlay" }
        }
    }

    Column {
        id: tools
        objectName: "lapTools"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 5
        spacing: 2

        RadioButtonMap {
            objectName: "toolStartFinish"
            visible: !view.openLap
            text: "Place start/finish"
            btnIcon: "lap_start_finish"
            checked: view.mapTool === view.placeStart
            onClicked: view.mapTool = view.placeStart
        }
        RadioButtonMap {
            objectName: "toolStart"
            visible: view.openLap
            text: "Place start"
            btnIcon: "lap_start"
            checked: view.mapTool === view.placeStart
            onClicked: view.mapTool = view.placeStart
        }
        RadioButtonMap {
            objectName: "toolFinish"
            visible: view.openLap
            text: "Place finish"
            btnIcon: "lap_finish"
            checked: view.mapTool === view.placeFinish
            onClicked: view.mapTool = view.placeFinish
        }
        RadioButtonMap {
            objectName: "toolSplits"
            text: "Place splits"
            btnIcon: "lap_split"
            checked: view.mapTool === view.placeSplits
            onClicked: view.mapTool = view.placeSplits
        }
        RadioButtonMap {
            objectName: "toolNavigate"
            text: "Map navigation"
            btnIcon: "lap_navigate"
            checked: view.mapTool === view.navigation
            onClicked: view.mapTool = view.navigation
        }
    }
}
