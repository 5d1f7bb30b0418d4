import QtQuick 2.15

// Colour changes of the controls.
Behavior {
    ColorAnimation {
        duration: 200
        easing.type: Easing.OutQuint
    }
}
