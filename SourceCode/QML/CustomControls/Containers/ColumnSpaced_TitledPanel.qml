import QtQuick 2.15
import JolTypes 1.0

Column {
    topPadding: UiSettings.spacing
    bottomPadding: UiSettings.spacing
    spacing: UiSettings.spacing
}
