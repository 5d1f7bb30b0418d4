import QtLocation 5.15
import JolTypes 1.0

// The map service with the user's access token and imagery style. The token lives in the
// settings only: it is handed to the plugin and never shown or logged.
Plugin {
    name: "mapboxgl"

    PluginParameter {
        name: "mapboxgl.access_token"
        value: JolSettings.mapAccessToken
    }
    PluginParameter {
        name: "mapboxgl.mapping.additional_style_urls"
        value: JolSettings.mapStyleId
    }
    PluginParameter {
        name: "mapboxgl.mapping.cache.directory"
        value: JolSettings.mapCachePath()
    }
}
