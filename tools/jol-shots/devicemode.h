#pragma once

#include <QString>

namespace JolShots {
// Points the program's unit address (JOL_UNIT_URL) at a loopback port nobody listens on, so
// that a picture run never reaches the unit's real address. Call before the program's objects
// are made.
void pointUnitAtClosedPort();

// Device mode: a simulated unit of `kind` ("pro5", "v2", ... as unit-sim names them) served
// in-process on 127.0.0.1; writes the status panel over the main window, the device window on
// each tab it offers, a message box of the window's work over the window (a run name refused),
// then, with the unit stopped, the disconnected page and the failed panel.
// Returns the process exit code.
int runDeviceMode(const QString &kind, const QString &outDir, int width, int height);
} // namespace JolShots
