#pragma once

#include "core/storedseries.h"
#include "runfile/runfacts.h"

#include <QString>
#include <QVector>

#include <array>
#include <cmath>

class Settings;

// Per-sample steps of the suspension travel calculation, kept free of any object so that each
// rule can be checked on a handful of samples. Every function bounds its indices by the real
// lengths of its inputs; none of them logs.
namespace SuspensionCalc {

// Which zero a travel series gets (first rule that applies wins).
enum class ZeroKind {
    Software,  // a manual zero index above 1
    Hardware,  // the unit recorded zeros for the run
    Automatic, // the smallest sample away from both ends
    None,      // a manual index of 0 or 1, or below -1
};

struct Zero
{
    double value = 0.0;
    ZeroKind kind = ZeroKind::None;
};

// The automatic zero leaves out this many samples at each end of the series.
constexpr int AutomaticZeroMargin = 50;

// Chooses the zero of one series. A software index at or past the end designates the last
// sample. Series of AutomaticZeroMargin samples or fewer have nothing to leave out: the
// automatic zero is then their smallest sample.
Zero chooseZero(const SeriesVector &values, int manualIndex, bool hasHardwareZero,
                double hardwareZero);

// Subtracts the zero; a result of 0 or less becomes 0 (travel is never negative).
void subtractZero(SeriesVector &values, double zero);

// Samples 0 .. count - 1 take the value of sample count; a series without that sample is
// left as it is.
void settleStart(SeriesVector &values, int count);

// Fraction of the sensor stroke above the zero to percent of the suspension's travel,
// ((p / maxTravel) * sensorLength) * 100, evaluated in that order.
void fractionToPercent(SeriesVector &values, double maxTravel, double sensorLength);

// out := every percent sample * maxTravel / 100 (out is emptied first, capacity kept).
void percentToMm(const SeriesVector &percent, double maxTravel, SeriesVector &out);
// The same samples, bit for bit, read from percent's buffer: no memory of their own.
inline StoredSeries percentAsMm(const StoredSeries &percent, double maxTravel)
{
    return StoredSeries::scaled(percent, maxTravel, 100.0);
}

// Forward difference per second: out[k] = ((y[k + 1] - y[k]) / dt) / divisor, 0 where the
// two time stamps are equal, then a final 0. Over the common length of y and time; empty
// inputs give an empty result.
void forwardRate(const StoredSeries &y, const SeriesVector &time, double divisor,
                 SeriesVector &out);

// For k = 1 .. n - 2 in increasing order, a sample below low or above high becomes the mean
// of its (already processed) left and its right neighbour. Series of 2 samples or fewer are
// left alone.
void removeSpikes(SeriesVector &values, double low, double high);

// out[k] = sum over j of c[j] * pow(x[k], j), added from j = 0 upward; no coefficient gives 0.
void evaluatePolynomial(const StoredSeries &x, const QVector<double> &coefficients,
                        SeriesVector &out);

// out[k] = mm[k] * 100 / wheelTravel.
void mmToPercent(const SeriesVector &mm, double wheelTravel, SeriesVector &out);
// The same samples, bit for bit, read from mm's buffer.
inline StoredSeries mmAsPercent(const StoredSeries &mm, double wheelTravel)
{
    return StoredSeries::scaled(mm, 100.0, wheelTravel);
}

// A length from the run notes as whole millimetres, truncated toward zero; a value that is no
// finite number inside the int range gives 0.
int wholeMillimetres(double value);

// A geometry value usable as a divisor: finite and above 0.
inline bool usableLength(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The suspension and wheel figures of one notes section, mm.
struct NotesSection
{
    double sensorLength = 0.0;
    double suspTravel = 0.0;
    double wheelTravel = 0.0;
};
using NotesSections = std::array<NotesSection, 4>;

// Sensor stroke lengths of the four suspensions for a run type and firmware generation:
// the preferences for V2 runs, the notes for V3 runs, zeros otherwise. matched tells whether
// the run is a bike (MTB, MX), quad or car run and the generation one that carries lengths.
std::array<double, 4> sensorLengths(RunMode runMode, int fwVersion,
                                    const NotesSections &notes, const Settings &settings,
                                    bool *matched);

// Maximum travels of the four suspensions (whole mm) from the notes; the quad's and the car's
// corners share the front and the rear section. matched is false for any other run type.
std::array<double, 4> maxTravels(RunMode runMode, const NotesSections &notes,
                                 bool *matched);

} // namespace SuspensionCalc
