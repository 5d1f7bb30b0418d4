import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../StrokeLength/Common"

// The legend of the dynamic balance view: one button per suspension the run carries.
Flickable_ChartsLegend {
    id: legend

    property string colourPrefix: ""

    SuspLegendPanel {
        objectName: "dynamicBalanceSuspPanel"
        namePrefix: "legend_"
        flagPrefix: "dynamicBalanceSusp"
        colourPrefix: legend.colourPrefix
    }
}
