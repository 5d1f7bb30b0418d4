import QtQuick 2.15

// Placeholder of the off-screen views that the PDF report captures.
Item {
    visible: false
}
