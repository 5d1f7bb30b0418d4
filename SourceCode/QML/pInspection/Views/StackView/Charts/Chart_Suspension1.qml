import QtQuick 2.15
import ".."

SV_SuspensionChart {
    suspNumber: 1
    badge: Component {
        RunTime {}
    }
}
