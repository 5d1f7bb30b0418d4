/*
 * Turns suspension sensor series into travel in percent and millimetres and into rates of change,
 * and picks the geometry figures this takes. Some steps rewrite the series in place, others empty
 * a separate output series and fill it sample by sample. The value from chooseZero is what
 * subtractZero takes off, and fractionToPercent scales by a travel and a sensor length such as
 * maxTravels and sensorLengths supply. No state is kept between calls, and divisors other than
 * time steps are used unchecked, so callers pass non-zero ones.
 */
#include "channels/suspensioncalc.h"

#include "core/functions.h"
#include "core/settings.h"
#include "runfile/runinformations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SuspensionCalc {

Zero chooseZero(const SeriesVector &values, int manualIndex, bool hasHardwareZero,
                double hardwareZero)
{
    const int n = values.size();
    if (manualIndex > 1) {
        if (n == 0)
            return {0.0, ZeroKind::Software};
        return {values[std::min(manualIndex, n - 1)], ZeroKind::Software};
    }
    // Tested before the -1 case, so a manual index of -1 yields the recorded zero when there is
    // one.
    if (hasHardwareZero)
        return {hardwareZero, ZeroKind::Hardware};
    if (manualIndex == -1) {
        if (n == 0)
            return {0.0, ZeroKind::Automatic};
        if (n <= AutomaticZeroMargin)
            return {*std::min_element(values.cbegin(), values.cend()), ZeroKind::Automatic};
        // From sample 50 up to n - 51; when that range is empty (n <= 100) sample 50 alone.
        double zero = values[AutomaticZeroMargin];
        // With n = 120 this covers samples 50 to 69.
        for (int k = AutomaticZeroMargin; k <= n - 1 - AutomaticZeroMargin; ++k)
            zero = std::min(zero, values[k]);
        return {zero, ZeroKind::Automatic};
    }
    return {0.0, ZeroKind::None};
}

void subtractZero(SeriesVector &values, double zero)
{
    for (double &v : values) {
        const double travel = v - zero;
        // With a zero of 0.2, a sample of 0.5 gives 0.3 and one of 0.1 gives 0. NaN fails the
        // comparison and stays NaN.
        v = travel <= 0.0 ? 0.0 : travel;
    }
}

void settleStart(SeriesVector &values, int count)
{
    // Sample count itself is read below, so the series needs at least count + 1 samples.
    if (count < 0 || values.size() <= count)
        return;
    const double settled = values[count];
    std::fill(values.begin(), values.begin() + count, settled);
}

void fractionToPercent(SeriesVector &values, double maxTravel, double sensorLength)
{
    // A fraction of 0.5 with maxTravel 200 and sensorLength 150 gives 37.5 percent. Regrouping the
    // factors could change the last bits.
    for (double &p : values)
        p = ((p / maxTravel) * sensorLength) * 100.0;
}

void percentToMm(const SeriesVector &percent, double maxTravel, SeriesVector &out)
{
    Functions::clearSeries(out);
    out.reserve(percent.size());
    // Multiplies before dividing, the order percentAsMm relies on for identical bits. out must not
    // be the percent series, which would be emptied before it is read.
    for (double p : percent)
        out.append(p * maxTravel / 100.0);
}

void forwardRate(const StoredSeries &y, const SeriesVector &time, double divisor,
                 SeriesVector &out)
{
    Functions::clearSeries(out);
    const int n = std::min(y.size(), time.size());
    if (n == 0)
        return;
    out.reserve(n);
    y.read([&](auto yr) {
        // k is the later sample of each pair, so the result lands at k - 1: y = 10, 14, 14 at
        // times 0, 0.5, 0.5 with divisor 1 gives 8, 0, 0.
        for (int k = 1; k < n; ++k) {
            const double dt = time[k] - time[k - 1];
            out.append(dt == 0.0 ? 0.0 : ((yr[k] - yr[k - 1]) / dt) / divisor);
        }
    });
    // Keeps out as long as the common length; a single sample yields just this 0.
    out.append(0.0);
}

void removeSpikes(SeriesVector &values, double low, double high)
{
    const int n = values.size();
    if (n <= 2)
        return;
    // The end samples lack a neighbour and stay as they are. With limits 0 and 400, the samples
    // 10, 500, 600, 20 become 10, 305, 162.5, 20, the second mean using the new 305.
    for (int k = 1; k < n - 1; ++k) {
        if (values[k] < low || values[k] > high)
            values[k] = (values[k - 1] + values[k + 1]) * 0.5;
    }
}

void evaluatePolynomial(const StoredSeries &x, const QVector<double> &coefficients,
                        SeriesVector &out)
{
    Functions::clearSeries(out);
    out.reserve(x.size());
    const int m = coefficients.size();
    x.read([&](auto xr) {
        for (int k = 0; k < x.size(); ++k) {
            const double value = xr[k];
            double sum = 0.0;
            // Coefficients 1, 2, 3 at x = 2 add up as 1 + 4 + 12 = 17. The power for j = 0 is 1
            // even when x is 0.
            for (int j = 0; j < m; ++j)
                sum += coefficients[j] * std::pow(value, double(j));
            out.append(sum);
        }
    });
}

void mmToPercent(const SeriesVector &mm, double wheelTravel, SeriesVector &out)
{
    Functions::clearSeries(out);
    out.reserve(mm.size());
    for (double y : mm)
        out.append(y * 100.0 / wheelTravel);
}

int wholeMillimetres(double value)
{
    // Converting a double whose truncated value does not fit an int is undefined, hence the test
    // first. The limits are one wider than int because truncation brings 2147483647.5 back to
    // 2147483647.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0
        || value >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return static_cast<int>(value);
}

std::array<double, 4> sensorLengths(RunMode runMode, int fwVersion,
                                    const NotesSections &notes, const Settings &settings,
                                    bool *matched)
{
    std::array<double, 4> lengths{{0.0, 0.0, 0.0, 0.0}};
    bool found = false;
    const bool oldRun = fwVersion == RunInformations_NS::V2_0 || fwVersion == RunInformations_NS::V2_X;
    const bool newRun = fwVersion == RunInformations_NS::V3_X || fwVersion == RunInformations_NS::V3_X_PRO;
    // At most one of oldRun and newRun holds; with neither, the lengths stay zero and matched is
    // false even for a known run type.
    int fromNotes = 0;
    if (runMode == RunMode::Mtb) {
        found = true;
        fromNotes = 2;
        if (oldRun)
            lengths = {{double(settings.forkSensorLength_MTB()), double(settings.shockSensorLength_MTB()), 0.0, 0.0}};
    } else if (runMode == RunMode::Mx) {
        found = true;
        fromNotes = 2;
        if (oldRun)
            lengths = {{double(settings.forkSensorLength_MX()), double(settings.shockSensorLength_MX()), 0.0, 0.0}};
    } else if (runMode == RunMode::Quad) {
        found = true;
        fromNotes = 3;
        if (oldRun)
            lengths = {{double(settings.frontLeftSensorLength_Quad()), double(settings.frontRightSensorLength_Quad()),
                        double(settings.rearSensorLength_Quad()), 0.0}};
    } else if (runMode == RunMode::Car) {
        found = true;
        fromNotes = 4;
        if (oldRun)
            lengths = {{double(settings.frontLeftSensorLength_Car()), double(settings.frontRightSensorLength_Car()),
                        double(settings.rearLeftSensorLength_Car()), double(settings.rearRightSensorLength_Car())}};
    }
    if (found && newRun) {
        // Slot k reads section k directly, so a quad uses sections 0 to 2, unlike maxTravels,
        // where both front corners read section 0. Lengths keep their fractions.
        for (int k = 0; k < fromNotes; ++k)
            lengths[size_t(k)] = notes[size_t(k)].sensorLength;
    }
    if (matched)
        *matched = found && (oldRun || newRun);
    return lengths;
}

std::array<double, 4> maxTravels(RunMode runMode, const NotesSections &notes, bool *matched)
{
    // Travels are cut to whole millimetres: a quad with 250.7 in section 0 and 280 in section 1
    // gets 250, 250, 280, 0.
    const auto travel = [&notes](int section) { return double(wholeMillimetres(notes[size_t(section)].suspTravel)); };
    std::array<double, 4> travels{{0.0, 0.0, 0.0, 0.0}};
    bool found = true;
    if (isBikeMode(runMode))
        travels = {{travel(0), travel(1), 0.0, 0.0}};
    else if (runMode == RunMode::Quad)
        travels = {{travel(0), travel(0), travel(1), 0.0}};
    else if (runMode == RunMode::Car)
        travels = {{travel(0), travel(0), travel(1), travel(1)}};
    else
        found = false;
    if (matched)
        *matched = found;
    return travels;
}

} // namespace SuspensionCalc
