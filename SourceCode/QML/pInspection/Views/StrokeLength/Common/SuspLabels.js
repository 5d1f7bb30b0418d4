.pragma library

// The legend word of suspension k (1 to 4) by run type and travel type (1: suspension),
// untranslated; the callers translate it. With a suspension count, two suspensions name
// suspensions 1 and 2 as a bike's whatever the run type.
function suspWord(k, runType, travelType, suspCount) {
    var bike = suspCount !== undefined ? suspCount === 2 : runType === "MTB" || runType === "MX"
    var suspension = travelType === 1
    switch (k) {
    case 1: return bike ? (suspension ? "Fork" : "Front") : "Front left"
    case 2: return bike ? (suspension ? "Shock" : "Rear") : "Front right"
    case 3: return runType === "QUAD" ? "Rear" : "Rear left"
    }
    return "Rear right"
}

// The run type ("MTB", "CAR", ...) a run's header names, empty before a read.
function runTypeOf(runData) {
    var header = runData ? runData.header : null
    return header && header.headerData ? String(header.headerData.jolMode) : ""
}
