.pragma library

// The legend word of suspension k (1 to 4) by run type and travel type (1: suspension),
// untranslated; the callers translate it.
function suspWord(k, runType, travelType) {
    var bike = runType === "MTB" || runType === "MX"
    var suspension = travelType === 1
    switch (k) {
    case 1: return bike ? (suspension ? "Fork" : "Front") : "Front left"
    case 2: return bike ? (suspension ? "Shock" : "Rear") : "Front right"
    case 3: return runType === "QUAD" ? "Rear" : "Rear left"
    }
    return "Rear right"
}
