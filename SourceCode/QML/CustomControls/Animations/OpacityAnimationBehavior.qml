import QtQuick 2.15

// Opacity changes of the controls: fades in and out.
Behavior {
    OpacityAnimator {
        duration: 200
        easing.type: Easing.OutQuint
    }
}
