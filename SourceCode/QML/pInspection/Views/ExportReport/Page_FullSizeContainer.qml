import QtQuick 2.15
import QtQuick.Layouts 1.15

// A part of a report page that shares the room the other parts leave, equally with the page's
// other full-size containers; its one child fills it.
Item {
    Layout.fillWidth: true
    Layout.fillHeight: true
    // Equal shares whatever the children ask for.
    Layout.preferredHeight: 1
    Layout.preferredWidth: 1
}
