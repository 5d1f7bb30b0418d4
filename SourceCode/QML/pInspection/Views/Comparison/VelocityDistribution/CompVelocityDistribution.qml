import QtQuick 2.15
import JolTypes 1.0
import "../PositionDistribution"

// The "Velocity distrib" tab: both runs' velocity histograms and fork-against-shock velocity.
CompDistributionTab {
    objectName: "compVelocityDistTab"
    prefix: "VDist"
    title: qsTr("Velocity distribution")
    hint: qsTr("The velocity distribution shows for how long a certain suspension speed is mantained. It's useful to understand the overall")
          + "<br>" + qsTr("balance of the bike regarding the velocities, both compression and rebound. At a deeper level, it's possible to distinguish between")
          + "<br>" + qsTr("high-speed and low-speed as well. Two overlapping histograms represent a well balance bike.")
    hideZeroName: "hide_zero_velocity"
    hideZeroPosition: 2
    histogram: Chart_CompVelocityDist {}
    scatter: Chart_CompVelocityScatter {}
}
