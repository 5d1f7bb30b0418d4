.pragma library

// How each brake is shown, by the kind it was converted in (BrakesData.brakeModes): a pressure
// in bar, a torque in N·m; a switch or a lever has no unit of its own: its trace is a share of
// 0..1 and its figure the braking time in seconds. Brakes of one run may differ in kind.

function measured(mode) {
    return mode === "PRESSURE" || mode === "HALTRIVE"
}

// The unit a brake's values are written with, with its leading blank; "" for a share.
function unit(mode) {
    return mode === "PRESSURE" ? " bar" : mode === "HALTRIVE" ? " Nm" : ""
}

// The kind of brake n (1 to 4), "" when it has none.
function modeOf(modes, n) {
    return modes && modes.length >= n && modes[n - 1] ? String(modes[n - 1]) : ""
}

// The one kind of the brakes that are shown (shown[i] for brake i + 1), or "" when they differ
// or none is shown.
function commonMode(modes, shown) {
    var common = null
    for (var i = 0; i < shown.length; ++i) {
        if (!shown[i])
            continue
        var mode = modeOf(modes, i + 1)
        if (common === null)
            common = mode
        else if (common !== mode)
            return ""
    }
    return common === null ? "" : common
}

// The kind the shared axis of shown brakes is drawn in: the first measured one, else the first
// shown brake's (a share).
function axisMode(modes, shown) {
    var first = null
    for (var i = 0; i < shown.length; ++i) {
        if (!shown[i])
            continue
        var mode = modeOf(modes, i + 1)
        if (measured(mode))
            return mode
        if (first === null)
            first = mode
    }
    return first === null ? "" : first
}

// The sampling mode a run's brakes were converted in: the one kind when all converted brakes
// share it, else each brake's kind in brake order; the header's text for a run without brakes.
function samplingModeText(modes, headerMode) {
    var kinds = []
    for (var i = 0; modes && i < modes.length; ++i) {
        if (modes[i])
            kinds.push(String(modes[i]))
    }
    if (kinds.length === 0)
        return headerMode
    for (i = 1; i < kinds.length; ++i) {
        if (kinds[i] !== kinds[0])
            return kinds.join(" / ")
    }
    return kinds[0]
}
