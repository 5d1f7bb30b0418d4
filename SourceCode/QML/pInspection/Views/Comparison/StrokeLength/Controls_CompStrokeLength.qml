import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../StrokeLength/Common"

// The legend of the stroke-length tab: both runs' whole-run and selection buttons, the chart
// type and, on the page only, the grid.
Flickable_ChartsLegend {
    id: legend

    property bool detailsShown: true

    objectName: "compStrokeLengthLegend"
    Layout.preferredWidth: Math.max(0.13 * UiSettings.screenWidth, 220)

    CompSuspLegendPanel {
        objectName: "compStrokeLengthSuspPanel"
        namePrefix: "legend_"
        run1Prefix: "r1StrokeLengthDistSusp"
        run2Prefix: "r2StrokeLengthDistSusp"
        withSelection: true
    }
    ChartTypePanel {
        typeFlag: "compStrokeLengthChartType"
    }
    ChartDetailsPanel {
        visible: legend.detailsShown
        gridFlag: "compStrokeLengthMoreGrids"
    }
}
