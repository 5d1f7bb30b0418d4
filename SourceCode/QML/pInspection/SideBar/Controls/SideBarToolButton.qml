import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Advanced"

// A square icon button of the side bar's runs browser header. Inverted, it is drawn in the
// colours of a pressed button.
IconToolButton {
    id: control

    property bool inverted: false

    contentItem: ColouredImage {
        source: control.btnIcon !== "" ? toSvg(control.btnIcon) : ""
        color: (control.pressed || control.inverted) ? Palette.background : Palette.foreground
        opacity: control.enabled ? 1 : 0.4
    }
}
