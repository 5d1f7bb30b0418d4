import QtQuick 2.15

// Size and rotation changes of the controls.
Behavior {
    NumberAnimation {
        duration: 500
        easing.type: Easing.OutQuint
    }
}
