import QtQuick 2.15
import JolTypes 1.0

// The sensor type of one connector: codes already assigned to another connector are greyed.
Base_TakenChoicesSelector {
    names: UiLogic.sensorChannelFields
}
