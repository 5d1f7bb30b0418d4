#pragma once

#include <QJsonObject>
#include <QString>

class RunData;

namespace inspect {

// Loads a leverage file into the current leverage table as the pop-up's "Load" does, plots it
// and applies it as "Plot" and "Interpolate" do (the table assigned as on opening the pop-up),
// and returns "file", "loaded", "rows" ([shock, wheel] of the valid leading rows),
// "coefficients", "fitted", "assignToRunIdx", "assignToSuspIdx" and, for the assigned
// suspension (the shock when none), its wheel series before and after: "wheelMmBefore",
// "wheelMm", "wheelPercent", "wheelVelocity", summarised like a channel.
// Call on the GUI thread once the run's calculations are finished.
QJsonObject leverage(RunData &data, const QString &file);

} // namespace inspect
