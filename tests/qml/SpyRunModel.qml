import QtQuick 2.15
import Qt.labs.qmlmodels 1.0

// A stand-in for a run's table model, with no rows, that records the distribution
// recomputations asked of it: each call as its name followed by its arguments.
TableModel {
    property var calls: []

    function record(name, args) {
        var call = [name]
        for (var i = 0; i < args.length; ++i)
            call.push(args[i])
        calls = calls.concat([call])
    }
    function updatePositionDistribution() { record("updatePositionDistribution", arguments) }
    function updatePositionDistributionRange() { record("updatePositionDistributionRange", arguments) }

    TableModelColumn { display: "x" }
}
