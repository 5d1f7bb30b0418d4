import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../DeviceWindow/ControlComponents"

// One page of the PDF report, in the proportions of the template's view-image field
// (761 x 1030) so that its picture fills the field: a title band when the page has a title,
// then the page's parts in a column that fills the rest.
Rectangle {
    id: page

    property string title: ""
    // The page's parts; full-size containers share what the other parts leave.
    default property alias parts: body.data
    readonly property alias titleBand: band
    // Read by the controls placed on the page (through their creation context): a picture for
    // the report shows values in the text colour and no chart tools.
    readonly property bool reportPicture: true

    width: 0.7 * UiSettings.screenWidth
    height: width * 103 / 76
    clip: true
    color: Palette.secondBackground

    Column {
        anchors.fill: parent
        spacing: 2 * UiSettings.spacing

        PanelTitleOnly {
            id: band
            visible: page.title !== ""
            text: page.title
            color: Palette.accent
            headerTxt.fontSize: 30
            headerTxt.color: Palette.background
        }

        ColumnLayout {
            id: body
            x: UiSettings.spacing
            width: parent.width - 2 * UiSettings.spacing
            height: parent.height - (band.visible ? band.height + parent.spacing : 0) - UiSettings.spacing
            spacing: 2 * UiSettings.spacing
        }
    }
}
