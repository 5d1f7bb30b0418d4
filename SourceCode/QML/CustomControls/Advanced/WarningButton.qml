import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

C_Button {
    id: control

    accentColor: Palette.warning
    backgroundColor: !control.enabled ? Palette.grey
                   : control.pressed ? Qt.darker(Palette.warning, 1.5)
                   : control.hovered ? Qt.darker(Palette.warning, 1.2) : Palette.warning
    textColor: (control.pressed || control.hovered) ? Palette.foreground : Palette.background
}
