import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../StrokeLength"

// The legend of the dynamic balance tab: each run's suspensions under its header.
Flickable_ChartsLegend {
    objectName: "compDynamicBalanceLegend"
    Layout.preferredWidth: Math.max(0.13 * UiSettings.screenWidth, 220)

    CompSuspLegendPanel {
        objectName: "compDynamicBalanceSuspPanel"
        namePrefix: "legend_"
        run1Prefix: "compR1DynamicBalanceSusp"
        run2Prefix: "compR2DynamicBalanceSusp"
    }
}
