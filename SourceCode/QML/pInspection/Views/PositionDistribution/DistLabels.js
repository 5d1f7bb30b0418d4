.pragma library

// Legend texts of the distribution views, shared by their pages and dialogs.

// The label of suspension k (1 to 4) for a run type ("MTB", "MX", "QUAD", "CAR", ...) and a
// travel type (true: the suspension's own travel, false: the wheel's).
function suspension(k, runType, suspensionTravel) {
    var bike = runType === "MTB" || runType === "MX"
    switch (k) {
    case 1:
        return bike ? (suspensionTravel ? qsTr("Fork") : qsTr("Front")) : qsTr("Front left")
    case 2:
        return bike ? (suspensionTravel ? qsTr("Shock") : qsTr("Rear")) : qsTr("Front right")
    case 3:
        return runType === "QUAD" ? qsTr("Rear") : qsTr("Rear left")
    case 4:
        return qsTr("Rear right")
    }
    return ""
}

// The label of the selection histogram of suspension k.
function selection(k, runType, suspensionTravel) {
    var bike = runType === "MTB" || runType === "MX"
    switch (k) {
    case 1:
        return bike ? (suspensionTravel ? qsTr("Fork selection") : qsTr("Front selection"))
                    : qsTr("Front left selection")
    case 2:
        return bike ? (suspensionTravel ? qsTr("Shock selection") : qsTr("Rear selection"))
                    : qsTr("Front right selection")
    case 3:
        return runType === "QUAD" ? qsTr("Rear selection") : qsTr("Rear left selection")
    case 4:
        return qsTr("Rear right selection")
    }
    return ""
}

// Whether suspension k has a legend button in a dialog: the first two always, the third on
// quads and cars, the fourth on cars.
function shownInDialog(k, runType) {
    return k <= 2 || (k === 3 && (runType === "QUAD" || runType === "CAR")) || (k === 4 && runType === "CAR")
}

// A figure that enters an axis limit: 0 when it is not a finite number.
function finite(v) {
    var n = Number(v)
    return isFinite(n) ? n : 0
}
