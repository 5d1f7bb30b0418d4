import QtQuick 2.15
import QtQuick.Controls 2.15

// A view button of the side bar, member of the exclusive group of view buttons.
SideBarItem {
    id: item

    // The JolViews value of the button.
    property int jolView: -1
    property ButtonGroup group: null

    signal viewChanged(int view)

    checkable: true
    ButtonGroup.group: item.group
    onCheckedChanged: {
        if (checked)
            viewChanged(jolView)
    }
}
