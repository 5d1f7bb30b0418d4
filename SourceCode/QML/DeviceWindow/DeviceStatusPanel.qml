import QtQuick 2.15
import QtQuick.Window 2.15
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/Custom"
import "../CustomControls/LabeledControls"
import "ControlComponents"

// The unit at a glance, beside the side bar while the pointer rests on its Device button:
// its picture, identity and battery, or why it cannot be reached. Showing it reads the
// unit's configuration, unless a download or a scan holds the unit.
Rectangle {
    id: panel
    objectName: "deviceStatusPanel"

    // The pointer rests on the side bar's Device button.
    property bool hovered: false

    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject confData: jolDevice.confData
    readonly property QtObject connMgr: jolDevice.connMgr
    readonly property bool connected: jolDevice.connected
    // The device window and the side bar of the page that holds this panel.
    readonly property var deviceWin: typeof deviceWindow !== "undefined" ? deviceWindow : null
    readonly property var sideBarItem: typeof sideBar !== "undefined" ? sideBar : null
    readonly property bool isNewFwV3: deviceWin ? deviceWin.isNewFwV3 : false
    readonly property bool isFwV3Pro: deviceWin ? deviceWin.isFwV3Pro : false

    // The device window is a window of its own, always above this one: where it lies over the
    // panel's place the panel would be drawn under it, so it stays hidden there.
    readonly property bool underDeviceWindow: {
        var win = deviceWin
        var own = panel.Window.window
        if (!win || !own || !win.visible || win.visibility === Window.Minimized)
            return false
        var left = own.x + panel.x, top = own.y + panel.y
        if (panel.parent) {
            var origin = panel.parent.mapToItem(null, 0, 0)
            left += origin.x
            top += origin.y
        }
        var right = left + panel.width, bottom = top + panel.height
        return left < win.x + win.width && win.x < right && top < win.y + win.height && win.y < bottom
    }

    property string statusText: qsTr("Connecting") + " ..."
    property bool waiting: false

    readonly property string unitPicture: !connected ? "acquisition-unit-v3-pro.png"
                                        : isNewFwV3 ? "acquisition-unit-v3.png"
                                        : isFwV3Pro ? "acquisition-unit-v3-pro.png"
                                        : "acquisition-unit.png"
    readonly property color batteryColor: confData.battLevel <= 10 ? Palette.warning
                                        : confData.battLevel <= 20 ? Palette.mediumWarning : Palette.accent

    property alias spinner: spinner
    property alias statusLabel: statusLabel
    property alias unitImage: unitImage
    property alias dataColumn: dataColumn

    // Width of a row whose halves hold its label and its value whole.
    function widestRow() {
        var half = 0
        for (var i = 0; i < dataColumn.children.length; ++i) {
            var row = dataColumn.children[i]
            if (row.label)
                half = Math.max(half, row.label.implicitWidth + UiSettings.spacing)
            if (row.dataTextItem)
                half = Math.max(half, row.dataTextItem.implicitWidth + UiSettings.spacing)
        }
        return 2 * half
    }

    function productName() {
        return deviceWin ? deviceWin.formattedProductName() : confData.primaryProdName
    }

    x: (sideBarItem ? sideBarItem.width : 0) + 2 * UiSettings.spacing
    y: 20
    z: 10
    width: content.width + 20
    height: content.height + 20
    // Opaque once faded in, so that no text of the view below shows through its values.
    opacity: hovered && !underDeviceWindow ? 1 : 0
    visible: opacity > 0
    color: Palette.secondBackground
    radius: UiSettings.radiusH
    border.color: Palette.accent
    border.width: UiSettings.lowerDensityScreen ? 1 : 2
    clip: true

    // A fade the panel can be seen in: it is shown as soon as its opacity leaves 0.
    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    onVisibleChanged: {
        statusText = qsTr("Connecting") + " ..."
        if (!visible || connMgr.isBusy())
            return
        waiting = true
        connMgr.reciveDeviceConfig()
    }

    Connections {
        target: panel.connMgr
        function onResponseRecived() {
            if (!panel.jolDevice.connected)
                panel.statusText = qsTr("Connection failed")
            panel.waiting = false
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: UiSettings.spacing

        Item {
            id: pictureBox
            width: height
            height: dataBox.height

            // Accent or warning glow behind the unit; a canvas draws it on every backend.
            Canvas {
                id: glow
                anchors.fill: parent

                readonly property color centreColor: panel.connected ? Palette.accent : Palette.warning
                onCentreColorChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()

                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    var r = Math.min(width, height) / 2
                    var gradient = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, r)
                    gradient.addColorStop(0, centreColor)
                    gradient.addColorStop(0.5, Palette.none)
                    gradient.addColorStop(1, Palette.none)
                    ctx.fillStyle = gradient
                    ctx.fillRect(0, 0, width, height)
                }
            }

            Image {
                id: unitImage
                objectName: "unitImage"
                anchors.fill: parent
                anchors.margins: 0.1 * parent.width
                fillMode: Image.PreserveAspectFit
                sourceSize.width: width > 0 ? width : undefined
                sourceSize.height: height > 0 ? height : undefined
                source: UiSettings.imgPath + panel.unitPicture
            }

            LoadingSpinner {
                id: spinner
                objectName: "statusSpinner"
                anchors.centerIn: parent
                width: parent.width / 2
                visible: panel.waiting
                loading: visible
            }
        }

        Item {
            id: dataBox
            // On a small screen too, the labels and values are read whole.
            width: Math.max(Math.round(0.23 * UiSettings.screenWidth), panel.widestRow())
            height: panel.connected ? dataColumn.height : Math.max(statusLabel.height, 120)

            C_Text {
                id: statusLabel
                objectName: "statusLabel"
                visible: !panel.connected
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                fontSize: 20
                text: panel.statusText
            }

            Column {
                id: dataColumn
                visible: panel.connected
                width: parent.width
                spacing: 2

                LabeledData {
                    objectName: "productNameRow"
                    labelTxt: qsTr("Product name")
                    dataTxt: panel.productName()
                }
                LabeledData {
                    objectName: "deviceNameRow"
                    labelTxt: qsTr("Device name")
                    dataTxt: "JOL-" + panel.connMgr.unitDeviceName
                }
                LabeledData {
                    objectName: "jolModeRow"
                    labelTxt: qsTr("JOL mode")
                    dataTxt: panel.confData.jolMode
                }
                LabeledData {
                    objectName: "samplingRateRow"
                    visible: !panel.isNewFwV3
                    labelTxt: qsTr("Sampling rate")
                    dataTxt: panel.confData.samplingRate + " Hz"
                }
                LabeledData {
                    objectName: "samplingModeRow"
                    visible: !panel.isNewFwV3 && !panel.isFwV3Pro
                    labelTxt: qsTr("Sampling mode")
                    dataTxt: panel.confData.samplingMode
                }
                LabeledData {
                    objectName: "firmwareRow"
                    labelTxt: qsTr("Firmware version")
                    dataTxt: panel.confData.fwVersion.toFixed(1)
                }
                LabeledData {
                    objectName: "serialNumberRow"
                    labelTxt: qsTr("Serial number")
                    dataTxt: String(panel.confData.serialNbr)
                }
                LabeledItem {
                    objectName: "batteryRow"
                    labelTxt: qsTr("Battery level")
                    content: C_ProgressBar {
                        id: batteryBar
                        objectName: "batteryBar"
                        from: 0
                        to: 100
                        value: panel.confData.battLevel
                        barColor: panel.batteryColor
                    }
                }
            }
        }
    }
}
