import QtQuick 2.15

// Placeholder of the device status panel; it follows the hover state of the side bar's
// device item.
Item {
    property bool hovered: false

    visible: false
}
