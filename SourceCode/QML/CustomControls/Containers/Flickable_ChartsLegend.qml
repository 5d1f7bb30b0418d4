import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0

// The legend column beside a chart.
ColumnFlickable {
    Layout.preferredWidth: Math.max(0.1 * UiSettings.screenWidth, 180)
    Layout.fillHeight: true
}
