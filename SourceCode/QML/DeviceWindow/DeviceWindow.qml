import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../CustomControls/Advanced"
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/Custom"

// The user's access to the acquisition unit: the runs stored on it, its bike and device
// configuration and its live values, behind a busy overlay while a request is pending, or a
// page asking to reconnect while the unit does not answer.
Window {
    id: deviceWindow
    objectName: "deviceWindow"

    enum Tabs { Runs, BikeConf, DeviceConf, LiveData }

    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject confData: jolDevice.confData
    readonly property QtObject connMgr: jolDevice.connMgr
    readonly property bool isNewFwV3: confData.primaryProdName === CppUiLogic._KORVEN_V3_2CONN
    readonly property bool isOldFwV3: jolDevice.fwVersion_E === FwVersion.V3_X && !isNewFwV3
    readonly property bool isFwV3Pro: jolDevice.fwVersion_E === FwVersion.V3_X_PRO
    // Known only once a configuration document has been read.
    readonly property bool firmwareKnown: confData.fwVersion > 0
    readonly property bool showFirmwareBanner: jolDevice.connected && firmwareKnown && firmwareOlderThan("2.4")
    readonly property bool liveDataAvailable: isFwV3Pro && firmwareNewerThan("3.3")

    // Milliseconds between two reconnection attempts while the unit does not answer.
    property int retryInterval: 10000
    // The busy overlay is up from the window's creation until the first answer.
    property bool busy: true
    // A request is pending, as the disconnected page's spinner shows it.
    property bool reconnecting: false

    property alias tabBar: tabBar
    property alias pageStack: pageStack
    property alias busyOverlay: busyOverlay
    property alias firmwareBanner: firmwareBanner
    property alias disconnectedPage: disconnectedPage
    property alias reconnectButton: reconnectButton
    property alias retryTimer: retryTimer
    property alias runsPage: runsPage
    property alias bikeConfigPage: bikeConfigPage
    property alias deviceConfigPage: deviceConfigPage
    property alias liveDataPage: liveDataPage

    function formattedProductName() {
        var model = confData.primaryProdName
        if (model === CppUiLogic._KORVEN_V3_2CONN)
            return CppUiLogic._KORVEN_V3
        if (model === CppUiLogic._KORVEN_V3_PRO_3CONN || model === CppUiLogic._KORVEN_V3_PRO_5CONN
                || model === CppUiLogic._KORVEN_V3_PRO_8CONN)
            return "KORVEN-V3-PRO (" + confData.sensorsCount + ")"
        return model
    }

    // Versions compare as major and minor numbers, so 3.10 is newer than 3.3. The reads of
    // fwVersion and samplingRateIdx (signalled at the end of every configuration read) make a
    // binding that calls these follow each read.
    function firmwareOlderThan(version) {
        void confData.fwVersion
        void confData.samplingRateIdx
        return confData.compareFwVersion(version) < 0
    }
    function firmwareNewerThan(version) {
        void confData.fwVersion
        void confData.samplingRateIdx
        return confData.compareFwVersion(version) > 0
    }

    function placeOnScreen() {
        width = Math.round(0.4 * UiSettings.screenWidth)
        height = Math.round(0.8 * UiSettings.screenHeight)
        x = Math.round((UiSettings.screenWidth - width) / 2)
        y = Math.round((UiSettings.screenHeight - height) / 2)
    }

    // The name the unit holds: a name being edited shows here once it is applied.
    title: qsTr("Device Info") + " : " + (jolDevice.connected ? "JOL-" + connMgr.unitDeviceName : qsTr("Disconnected"))
    minimumWidth: Math.round(0.3 * UiSettings.screenWidth)
    minimumHeight: Math.round(0.5 * UiSettings.screenHeight)
    width: Math.round(0.4 * UiSettings.screenWidth)
    height: Math.round(0.8 * UiSettings.screenHeight)
    color: Palette.secondBackground
    visible: false

    // The link's messages (a refused or failed download, an answer that could not be read)
    // are shown above this window.
    Component.onCompleted: connMgr.setMessageWindow(deviceWindow)

    // Set while the configuration read on showing is pending: the run list is read once it
    // has been answered.
    property bool runsAfterConfig: false

    // The title (the unit's name) and the tabs (its firmware) need the unit's configuration,
    // which only the status panel or the device configuration tab read otherwise: showing the
    // window reads it first, then the run list of the first tab. During a download the
    // configuration in hand is the one the download started with.
    onVisibleChanged: {
        if (visible) {
            tabBar.currentIndex = DeviceWindow.Runs
            if (connMgr.isBusy()) {
                connMgr.reciveRunsList()
            } else {
                runsAfterConfig = true
                connMgr.reciveDeviceConfig()
            }
        } else {
            runsAfterConfig = false
        }
        placeOnScreen()
    }

    Connections {
        target: deviceWindow.connMgr
        function onRequestSent() {
            deviceWindow.busy = true
            deviceWindow.reconnecting = true
        }
        function onResponseRecived() {
            deviceWindow.busy = false
            deviceWindow.reconnecting = false
            if (!deviceWindow.runsAfterConfig)
                return
            deviceWindow.runsAfterConfig = false
            if (deviceWindow.visible && deviceWindow.jolDevice.connected && tabBar.currentIndex === DeviceWindow.Runs)
                deviceWindow.connMgr.reciveRunsList()
        }
    }

    Connections {
        target: deviceWindow.jolDevice
        function onConnectedChanged() {
            // The run list follows the configuration read on showing.
            if (!deviceWindow.jolDevice.connected || deviceWindow.runsAfterConfig)
                return
            if (tabBar.currentIndex === DeviceWindow.Runs)
                deviceWindow.connMgr.reciveRunsList()
            // The bike page shows what this connection read, never a previous one's values.
            else if (tabBar.currentIndex === DeviceWindow.BikeConf)
                deviceWindow.connMgr.reciveBikeRiderConfig()
        }
    }

    // Esc closes the window, as its close button does; a list open in a page closes first.
    Shortcut {
        sequence: StandardKey.Cancel
        context: Qt.WindowShortcut
        enabled: deviceWindow.visible
        onActivated: deviceWindow.close()
    }

    // The window's colour, also in pictures of its content.
    Rectangle {
        anchors.fill: parent
        color: Palette.secondBackground
    }

    Timer {
        id: retryTimer
        interval: deviceWindow.retryInterval
        repeat: true
        running: !deviceWindow.jolDevice.connected && deviceWindow.visible
        // A retry of its own: what the unit answered before is not told again at every tick.
        onTriggered: deviceWindow.connMgr.retryDeviceConfig()
    }

    // Connected page.
    Column {
        id: connectedPage
        objectName: "connectedPage"
        visible: deviceWindow.jolDevice.connected
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(0.5 * Screen.desktopAvailableWidth, deviceWindow.width) - 20
        height: deviceWindow.height - 20
        spacing: UiSettings.spacing

        C_Text {
            id: firmwareBanner
            objectName: "firmwareBanner"
            visible: deviceWindow.showFirmwareBanner
            width: parent.width
            fontSize: 13
            wrapMode: Text.Wrap
            color: Palette.tuneMedium
            text: "Your firmware version (" + deviceWindow.confData.fwVersion
                  + ") is not compatible with the application version, some features will not be available, "
                  + "Please check your e-mail and update the device."
        }

        C_TabBar {
            id: tabBar
            objectName: "deviceTabBar"
            width: parent.width

            C_TabButton { text: qsTr("Runs") }
            C_TabButton { text: qsTr("Bike config") }
            C_TabButton { text: qsTr("Device config") }
            C_TabButton {
                text: qsTr("Live data")
                enabled: deviceWindow.liveDataAvailable
            }
        }

        Item {
            width: parent.width
            height: parent.height - tabBar.height - parent.spacing
                    - (firmwareBanner.visible ? firmwareBanner.height + parent.spacing : 0)

            StackLayout {
                id: pageStack
                anchors.fill: parent
                currentIndex: tabBar.currentIndex

                // Only a shown window asks: the first index is set while the window is made. A
                // configuration page chosen starts from the unit's values; edits left on it
                // unapplied go. Every other read keeps them until they are applied.
                onCurrentIndexChanged: {
                    if (!deviceWindow.visible)
                        return
                    switch (currentIndex) {
                    case DeviceWindow.Runs:
                        deviceWindow.connMgr.reciveRunsList()
                        break
                    case DeviceWindow.BikeConf:
                        deviceWindow.connMgr.discardBikeRiderEdits()
                        break
                    case DeviceWindow.DeviceConf:
                        deviceWindow.connMgr.discardDeviceConfigEdits()
                        break
                    default:
                        break
                    }
                }

                P_Runs {
                    id: runsPage
                }
                P_BikeConfig {
                    id: bikeConfigPage
                }
                P_DeviceConfig {
                    id: deviceConfigPage
                    deviceWindow: deviceWindow
                }
                P_SensorLiveData {
                    id: liveDataPage
                }
            }

            // Over the pages only: the tab bar stays usable while a request is pending.
            Rectangle {
                id: busyOverlay
                objectName: "busyOverlay"

                readonly property bool shown: deviceWindow.busy

                anchors.fill: parent
                color: Palette.grey
                radius: UiSettings.radiusH
                opacity: shown ? 0.5 : 0
                visible: opacity > 0

                Behavior on opacity {
                    NumberAnimation { duration: 200 }
                }

                LoadingSpinner {
                    anchors.centerIn: parent
                    width: parent.width / 10
                    loading: busyOverlay.visible
                }

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.AllButtons
                    preventStealing: true
                    onWheel: wheel.accepted = true
                }
            }
        }
    }

    // Disconnected page.
    Rectangle {
        id: disconnectedPage
        objectName: "disconnectedPage"
        anchors.fill: parent
        visible: !deviceWindow.jolDevice.connected
        color: Palette.background

        C_Container {
            anchors.centerIn: parent
            width: 0.6 * parent.width
            height: disconnectedColumn.height + 4 * UiSettings.spacing

            Column {
                id: disconnectedColumn
                anchors.centerIn: parent
                width: parent.width - 4 * UiSettings.spacing
                spacing: 2 * UiSettings.spacing

                Item {
                    width: 100
                    height: 100
                    anchors.horizontalCenter: parent.horizontalCenter

                    ColouredImage {
                        objectName: "connectionLostPicture"
                        anchors.fill: parent
                        visible: !reconnectSpinner.visible
                        source: "qrc:/Resources/PNG/device_connection_lost.png"
                        color: Palette.warning
                    }
                    LoadingSpinner {
                        id: reconnectSpinner
                        objectName: "reconnectSpinner"
                        anchors.fill: parent
                        visible: deviceWindow.reconnecting
                        loading: visible
                    }
                }

                C_Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("JOL device isn't connected") + "\n"
                          + qsTr("Please make sure that you're connected to the right network.")
                }

                C_Button {
                    id: reconnectButton
                    objectName: "reconnectButton"
                    width: parent.width
                    enabled: !reconnectSpinner.visible
                    text: enabled ? qsTr("Reconnect") : qsTr("Reconnecting") + " ..."
                    onClicked: deviceWindow.connMgr.reciveDeviceConfig()
                }
            }
        }
    }
}
