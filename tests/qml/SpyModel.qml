import QtQuick 2.15
import JolTypes 1.0

// Stands in for a run's table model where a view recomputes distributions: it has no rows and
// records every distribution call with its arguments and the configuration cycle it ran in.
ListModel {
    property var calls: []

    function record(name, args) {
        calls = calls.concat([{ call: name, args: Array.prototype.slice.call(args), cycle: JolSM.configurationName }])
    }
    function updatePositionDistribution() { record("updatePositionDistribution", arguments) }
    function updatePositionDistributionRange() { record("updatePositionDistributionRange", arguments) }
    function forget() { calls = [] }
}
