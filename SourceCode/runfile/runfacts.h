#pragma once

#include <QString>

// What a read learns about its run and every calculation of that run needs: the run mode,
// the number of suspensions, the brakes sampling mode and the sampling rate. Each run holds
// its own (RunHeader::facts), so a comparison run read beside the main run never changes
// what the main run's channels see; the main run's are mirrored into the UI logic for QML.

// Run type of the header ("MTB", "MX", "QUAD", "CAR", "OPEN", "HALTRIVE"); None before any
// header, Other for any other text.
enum class RunMode { None, Mtb, Mx, Quad, Car, Open, Haltrive, Other };

RunMode runModeFromText(const QString &text);
// Bikes: MTB and MX.
inline bool isBikeMode(RunMode mode)
{
    return mode == RunMode::Mtb || mode == RunMode::Mx;
}

// Sampling rate in Hz from the header's text; 1000 when the text is no positive number.
double samplingRateFromText(const QString &text);

struct RunFacts
{
    RunMode mode = RunMode::None;
    // Suspension channels of the run; 2 before any read, as the UI logic starts.
    int suspCount = 2;
    // Brakes sampling mode text ("DIGITAL", "ANALOG", ...); empty until a brakes calculation.
    QString brakesType;
    double samplingRate = 1000.0;
};
