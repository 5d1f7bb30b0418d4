import QtQuick 2.15
import JolTypes 1.0

// The "Position distrib" tab: both runs' position histograms and front-against-rear travel.
CompDistributionTab {
    objectName: "compPositionDistTab"
    prefix: "PDist"
    title: qsTr("Position distribution")
    hint: qsTr("The position distribution shows for how long a certain suspension position is mantained. It's useful to understand the overall")
          + "<br>" + qsTr("balance of the bike, in fact two overlapping histograms represent a well balance bike.")
    hideZeroName: "hide_zero_position"
    hideZeroPosition: 1
    histogram: Chart_CompPositionDist {}
    scatter: Chart_CompPositionScatter {}
}
