import QtQuick 2.15

// One direction of the unit's axes: an axis already given to another direction is greyed.
Base_TakenChoicesSelector {
    property var dataModel: ["-X", "X", "-Y", "Y", "-Z", "Z"]

    names: dataModel
}
