/*
 * Turns two header texts into typed values, each with a fallback, so unknown or malformed text
 * still gives a usable result.
 */
#include "runfile/runfacts.h"

#include <cmath>

RunMode runModeFromText(const QString &text)
{
    if (text.isEmpty())
        return RunMode::None;
    if (text == QLatin1String("MTB"))
        return RunMode::Mtb;
    if (text == QLatin1String("MX"))
        return RunMode::Mx;
    if (text == QLatin1String("QUAD"))
        return RunMode::Quad;
    if (text == QLatin1String("CAR"))
        return RunMode::Car;
    if (text == QLatin1String("OPEN"))
        return RunMode::Open;
    if (text == QLatin1String("HALTRIVE"))
        return RunMode::Haltrive;
    return RunMode::Other;
}

double samplingRateFromText(const QString &text)
{
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    // " 500 " gives 500.0; "abc", "0", "-5" and "inf" give 1000.0, so the result can be divided
    // by.
    return ok && std::isfinite(rate) && rate > 0.0 ? rate : 1000.0;
}
