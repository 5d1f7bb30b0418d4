import QtQuick 2.15

// Runs a deferred chart update once, 100 ms after it was last started.
Timer {
    interval: 100
    repeat: false
}
