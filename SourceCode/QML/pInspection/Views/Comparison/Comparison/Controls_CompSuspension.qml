import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// The legend column of the channel chart: the shift panel, then per panel the series of run 1
// and run 2, each button switching its series and showing its window figures.
Flickable_ChartsLegend {
    id: legend

    // The channel chart whose series the buttons show.
    property Item channelChart: null

    objectName: "compChannelControls"
    Layout.preferredWidth: Math.max(0.15 * UiSettings.screenWidth, 240) + 5
    scrollPolicy: ScrollBar.AlwaysOn

    ShiftPanel {
        width: legend.columnWidth
        interactor: legend.channelChart ? legend.channelChart.interactor : null
    }
}
