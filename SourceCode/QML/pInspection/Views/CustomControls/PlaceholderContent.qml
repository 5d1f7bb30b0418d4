import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// What a view that is not built yet shows: its name in the middle of the page.
Item {
    property string viewName

    C_Text {
        anchors.centerIn: parent
        text: parent.viewName
        fontSize: 24
        opacity: 0.5
    }
}
