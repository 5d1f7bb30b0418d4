import QtQuick 2.15

// Placeholder of the selection-preview dialog until it is built.
Item {
    visible: false
}
