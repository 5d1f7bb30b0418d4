import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Advanced"

ComboBox {
    id: control

    property color bgColor: Palette.none
    property double bgOpacity: 1
    property int fontSize: 14

    hoverEnabled: true
    implicitHeight: 1.5 * boxText.implicitHeight
    font.family: UiSettings.fontFamily
    font.pixelSize: fontSize * UiSettings.fontSizeRatio

    indicator: ColouredImage {
        height: 0.8 * control.height
        width: height
        x: control.width - width - 5
        y: (control.height - height) / 2
        source: toSvg("expand_more")
    }

    contentItem: C_Text {
        id: boxText
        text: control.displayText
        fontSize: control.fontSize
        leftPadding: 10
        rightPadding: control.indicator.width - 5
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.4
    }

    background: Rectangle {
        color: Qt.rgba(control.bgColor.r, control.bgColor.g, control.bgColor.b, control.bgColor.a * control.bgOpacity)
        border.width: 1
        border.color: control.enabled ? Palette.accent : Palette.grey
        radius: UiSettings.radiusL
    }

    delegate: ItemDelegate {
        id: entry

        width: control.width
        implicitHeight: entryText.implicitHeight + 10
        hoverEnabled: true

        contentItem: C_Text {
            id: entryText
            text: control.textRole
                  ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                  : modelData
            fontSize: control.fontSize
            color: control.currentIndex === index ? Palette.background : Palette.foreground
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: control.currentIndex === index ? Palette.accent
                 : entry.hovered ? Palette.background : Palette.secondBackground
        }
    }

    popup: Popup {
        y: control.height
        width: control.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 1
        topPadding: UiSettings.spacing
        bottomPadding: UiSettings.spacing
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }

        background: Rectangle {
            color: Palette.secondBackground
            border.color: Palette.background
            radius: UiSettings.radiusL
        }
    }
}
