import QtQuick 2.15

// An empty line between the rows of a panel.
Item {
    width: parent ? parent.width : 0
    height: 5
}
