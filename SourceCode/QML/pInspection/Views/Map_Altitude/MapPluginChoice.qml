import QtQuick 2.15
import QtLocation 5.15
import JolTypes 1.0

// Which plugin a map of the run uses. The map service needs the user's token, its plugin and
// the OpenGL scene graph; without any of them, or once the service failed to load, the track
// and markers are drawn offline on a plain background.
Item {
    id: choice

    // Set by a map when the service plugin reported an error.
    property bool serviceFailed: false
    readonly property bool serviceInstalled: probe.availableServiceProviders.indexOf("mapboxgl") >= 0
    readonly property bool useService: JolSettings.mapAccessToken !== "" && serviceInstalled && !serviceFailed
                                       && choice.GraphicsInfo.api === GraphicsInfo.OpenGL
    readonly property string pluginName: useService ? "mapboxgl" : "itemsoverlay"

    // A new token may work where the last one did not.
    Connections {
        target: JolSettings
        function onMapAccessTokenChanged() { choice.serviceFailed = false }
    }

    Plugin {
        id: probe
        name: "itemsoverlay"
    }
}
