import QtQuick 2.15
import JolTypes 1.0

// A series shown while its UiLogic flag is on; the visibility follows the flag once the
// change has settled, so a burst of toggles repaints once.
JolChartItem {
    id: item

    // The flag's state, bound by the document.
    property bool shown: true

    penWidth: 2

    Binding {
        target: item
        property: "visible"
        value: item.shown
        delayed: true
    }
}
