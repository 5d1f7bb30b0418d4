/*
 * Reduces a loaded run to JSON figures: summaries of its computed series, whole-run statistics of
 * its channels and the results of its distribution objects. Two tables give a name, a slot count
 * and a getter per series; the series are collected on the calling thread and summarised on the
 * thread pool, with shared buffers read once. The statistics functions run prepare steps and then
 * read the members these fill, so they change the run's objects and the order of steps counts.
 * Spectra are computed in the background: after startSpectra, waitForSpectra has to return before
 * they are read.
 */
#include "computed.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/externaltrigger.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "runfile/headerdatamanager.h"
#include "run/rundata.h"
#include "runfile/runheader.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace inspect {

// JSON has no way to write NaN or an infinity as a number, and Qt would turn them into null. They
// become the strings "nan", "inf" and "-inf" instead, which leaves null free to mean that there is
// no value, as in summaryOf.
QJsonValue figure(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return value;
}

namespace {
// The figures of a pass over a series' samples in order: extremes and sum of the finite ones.
struct Figures
{
    // Both extremes start at the wrong end, so the first finite sample replaces them: after a
    // single 3.5 both are 3.5. Without a finite sample they stay infinite, and summaryOf writes
    // null for them.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double sum = 0;
    // Counts NaN and both infinities. The number of finite samples, by which the mean divides, is
    // the length less this count.
    int nonFinite = 0;
};

// Extremes and sum of n > 0 samples held as 16- or 32-bit integers. A running sum in doubles
// of integers is exact while no partial sum can pass 2^53, so the integer sum is then the very
// double that sum in sample order gives; false when that bound does not hold.
template <class T>
bool integerFigures(const T *p, int n, Figures &f)
{
    // Needs n > 0, which narrowFigures checks before it calls. The extremes are found in a pass of
    // their own, because they decide whether the sum may be taken as integers at all.
    T low = p[0];
    T high = p[0];
    for (int i = 1; i < n; ++i) {
        low = std::min(low, p[i]);
        high = std::max(high, p[i]);
    }
    // Converted to double before the absolute value is taken: the most negative 32-bit integer has
    // no positive counterpart in its own type.
    const double largest = std::max(std::abs(double(low)), std::abs(double(high)));
    // The bound is 2^53. Samples of 16 bits reach at most 2^15, so no length that fits an int
    // exceeds it. Samples of 32 bits at their extreme of 2^31 pass up to 2^22 = 4194304 samples,
    // and a longer series of that size returns false.
    if (largest * n > 9007199254740992.0)
        return false;
    // No partial sum can exceed the bound just checked, so the 64-bit total cannot overflow and
    // converts to double without rounding.
    qint64 total = 0;
    for (int i = 0; i < n; ++i)
        total += p[i];
    // f is written only once the bound has held, so after a false return it still has its starting
    // values. nonFinite stays 0, as an integer is always finite.
    f.minimum = double(low);
    f.maximum = double(high);
    f.sum = double(total);
    return true;
}

// The figures of a series held as integers and read as they are, else false.
bool narrowFigures(const StoredSeries &series, Figures &f)
{
    // An empty series gives false before it is read, since integerFigures looks at the first
    // sample. read hands the lambda a reader whose type tells how the samples are stored, and the
    // choice is made on that type.
    const int n = series.size();
    return n > 0 && series.read([&](auto r) {
        using Reader = decltype(r);
        // The test is made at compile time, so r.p is compiled for the two plain integer readers
        // alone and other readers need no such member. They give false, and the caller reads the
        // series as doubles.
        if constexpr (std::is_same_v<Reader, StoredSeries::Plain<qint16>>
                      || std::is_same_v<Reader, StoredSeries::Plain<qint32>>)
            return integerFigures(r.p, n, f);
        return false;
    });
}

// Looks at the storage type and not at the samples. It can be true where narrowFigures then gives
// false, for an empty series or a sum beyond 2^53, so the pass made for such a series has to cope
// with both.
bool isNarrow(const StoredSeries &series)
{
    return series.read([](auto r) {
        using Reader = decltype(r);
        return std::is_same_v<Reader, StoredSeries::Plain<qint16>> || std::is_same_v<Reader, StoredSeries::Plain<qint32>>;
    });
}

// Adds samples [from, to) of K series to their figures, one sample of each in turn. Each
// series is still taken in its own sample order (the bits of a pass over it alone); the K sums,
// each a chain of dependent additions, overlap in the processor instead of following each other.
template <int K>
void accumulate(Figures *const *figures, const double *const *samples, int from, int to)
{
    // The figures are copied in, advanced locally and stored once at the end, so the inner loop
    // does not have to go through the pointers for every sample.
    Figures f[K];
    for (int j = 0; j < K; ++j)
        f[j] = *figures[j];
    for (int i = from; i < to; ++i) {
        for (int j = 0; j < K; ++j) {
            const double v = samples[j][i];
            // A single NaN would make the whole sum NaN, and an infinity would take over an
            // extreme. Such samples are counted and left out: 1, NaN, 3 gives minimum 1, maximum
            // 3, sum 4 and one non-finite sample.
            if (!std::isfinite(v)) {
                ++f[j].nonFinite;
                continue;
            }
            f[j].minimum = std::min(f[j].minimum, v);
            f[j].maximum = std::max(f[j].maximum, v);
            f[j].sum += v;
        }
    }
    // The next block starts from these values, so calls for consecutive blocks add up to one pass
    // over the series. A call with from equal to to changes nothing.
    for (int j = 0; j < K; ++j)
        *figures[j] = f[j];
}

// Sizes the arrays below and limits a pass in summaries. The switch in figuresSideBySide has a
// case for each count up to 4, so a larger value needs further cases: five active series would
// fall into the default, which takes just the first.
constexpr int SideBySide = 4;

// The figures of up to SideBySide series at once, read block by block into doubles.
void figuresSideBySide(const StoredSeries *const *series, Figures *figures, int count)
{
    // 1024 doubles are 8 KiB, so four series take 32 KiB of buffer however long the run is.
    constexpr int Block = 1024;
    // Left uninitialised on purpose of no value being needed: for every active series the first n
    // samples are filled before they are read, and nothing behind them is touched.
    std::array<std::array<double, Block>, SideBySide> blocks;
    int longest = 0;
    for (int j = 0; j < count; ++j)
        longest = std::max(longest, series[j]->size());
    // The longest series sets the number of blocks. With 2500 samples they start at 0, 1024 and
    // 2048, and the last one holds 452.
    for (int from = 0; from < longest; from += Block) {
        // The series that still have samples here, and how many each has in this block.
        std::array<Figures *, SideBySide> f{};
        std::array<const double *, SideBySide> b{};
        std::array<int, SideBySide> n{};
        int active = 0;
        int common = Block;
        for (int j = 0; j < count; ++j) {
            // Negative once a series ended in an earlier block. A series of 1500 samples gives
            // 1024, then 476, then 1500 - 2048 = -548, and is passed over from there on.
            const int length = std::min(Block, series[j]->size() - from);
            if (length <= 0)
                continue;
            // Buffers are handed out by the running number of active series and not by j, so the
            // arrays have no gaps when a series in the middle has ended. f keeps the link back to
            // the caller's figures of series j.
            double *out = blocks[size_t(active)].data();
            series[j]->read([&](auto r) {
                for (int i = 0; i < length; ++i)
                    out[i] = r[from + i];
            });
            f[size_t(active)] = &figures[j];
            b[size_t(active)] = out;
            n[size_t(active)] = length;
            // The stretch that all active series have in this block. With 1024 and 476 samples the
            // first 476 are taken side by side, and the remaining 548 of the longer series follow
            // alone.
            common = std::min(common, length);
            ++active;
        }
        // At least one series is active, because from is below the longest length, so the default
        // case stands for exactly one.
        switch (active) {
        case 4: accumulate<4>(f.data(), b.data(), 0, common); break;
        case 3: accumulate<3>(f.data(), b.data(), 0, common); break;
        case 2: accumulate<2>(f.data(), b.data(), 0, common); break;
        default: accumulate<1>(f.data(), b.data(), 0, common); break;
        }
        // A series that ends within the block has fewer samples than the others here.
        for (int j = 0; j < active; ++j)
            accumulate<1>(&f[size_t(j)], &b[size_t(j)], common, n[size_t(j)]);
    }
}

// Turns the figures into the JSON object of one series. An empty series gives {"length": 0} and
// nothing else, as it has no first sample to read.
QJsonObject summaryOf(const StoredSeries &series, const Figures &f)
{
    QJsonObject out;
    const int n = series.size();
    out.insert("length", n);
    if (n == 0)
        return out;
    // The first sample is taken as it is and may be NaN or infinite, so it goes through figure.
    // The extremes come from finite samples and need no such conversion.
    out.insert("first", figure(series.first()));
    out.insert("nonFinite", f.nonFinite);
    const int finite = n - f.nonFinite;
    // With no finite sample the extremes are still the infinite starting values and the mean would
    // divide by zero, so all three become null. Otherwise the mean is over the finite samples: ten
    // samples, two of them NaN, with the sum 40 give 40 / 8 = 5.
    out.insert("min", finite ? QJsonValue(f.minimum) : QJsonValue());
    out.insert("max", finite ? QJsonValue(f.maximum) : QJsonValue());
    out.insert("mean", finite ? QJsonValue(f.sum / finite) : QJsonValue());
    return out;
}
} // namespace

// Wraps the vector so that both overloads go through the same passes and give the same object for
// the same samples.
QJsonObject seriesSummary(const QVector<double> &series)
{
    return seriesSummary(StoredSeries(series));
}

QJsonObject seriesSummary(const StoredSeries &series)
{
    Figures f;
    // After false, f still has its starting values, so the pass over doubles begins afresh and
    // counts nothing twice.
    if (!narrowFigures(series, f)) {
        const StoredSeries *one = &series;
        figuresSideBySide(&one, &f, 1);
    }
    return summaryOf(series, f);
}

// Works in three steps: find the distinct buffers, group them into passes, and run the passes on
// the thread pool. The result has one object per input series in the input's order, whatever order
// the passes ran in.
QJsonArray summaries(const std::vector<StoredSeries> &series)
{
    // Many series share one buffer read the same way (the time axes of most classes, a
    // converted series that equals its source): each such buffer is summarised once.
    std::vector<Figures> figures(series.size());
    // Holds for each series the index of the one whose figures it uses; indices lists those that
    // are summarised themselves. For buffers A, B, A the result is sameAs = 0, 1, 0 and indices =
    // 0, 1.
    std::vector<size_t> sameAs(series.size());
    std::vector<size_t> indices;
    for (size_t i = 0; i < series.size(); ++i) {
        sameAs[i] = i;
        // Compares with the representatives alone, which is enough because every earlier series is
        // either one of them or shares its buffer with one.
        for (const size_t j : indices) {
            if (series[j].isSharedWith(series[i])) {
                sameAs[i] = j;
                break;
            }
        }
        if (sameAs[i] == i)
            indices.push_back(i);
    }
    // The longest first, so that no long pass is left alone at the end; series of neighbouring
    // lengths are then summarised side by side, up to SideBySide in one pass.
    std::stable_sort(indices.begin(), indices.end(),
                     [&series](size_t a, size_t b) { return series[a].size() > series[b].size(); });
    // Each entry is one unit of work for the pool. Nine series held as doubles give passes of 4, 4
    // and 1; each integer series forms a pass by itself.
    std::vector<std::vector<size_t>> passes;
    std::vector<size_t> pass;
    for (const size_t i : indices) {
        // Integers have a pass of their own, summed without rounding.
        if (isNarrow(series[i])) {
            passes.push_back({i});
            continue;
        }
        pass.push_back(i);
        if (int(pass.size()) == SideBySide) {
            passes.push_back(std::move(pass));
            // A moved-from vector is valid but its content is unspecified, so it is emptied
            // explicitly before the next group is collected.
            pass.clear();
        }
    }
    if (!pass.empty())
        passes.push_back(std::move(pass));
    // Returns only when all passes are done, so the lambda may refer to the locals here. An index
    // appears in exactly one pass and figures already has its full size, so the threads write to
    // different elements and need no lock.
    QtConcurrent::blockingMap(passes, [&](const std::vector<size_t> &members) {
        // A series by itself is first tried as integers. If it is not held that way, is empty or
        // could exceed the exact range, it goes on to the reading as doubles below.
        if (members.size() == 1 && narrowFigures(series[members[0]], figures[members[0]]))
            return;
        // A pass has at most SideBySide members, so they fit; unused places stay null and are not
        // read, because the count is passed along.
        std::array<const StoredSeries *, SideBySide> read{};
        std::array<Figures, SideBySide> made{};
        for (size_t j = 0; j < members.size(); ++j)
            read[j] = &series[members[j]];
        figuresSideBySide(read.data(), made.data(), int(members.size()));
        for (size_t j = 0; j < members.size(); ++j)
            figures[members[j]] = made[j];
    });
    QJsonArray out;
    // Goes by the original index, so the sorting above does not show in the output. A series that
    // shares its buffer gets an object of its own, built from the representative's figures.
    for (size_t i = 0; i < series.size(); ++i)
        out.append(summaryOf(series[i], figures[sameAs[i]]));
    return out;
}

// Puts the names back onto the figures by position, which works because the overload for plain
// series keeps their order. Names have to be distinct: inserting a key again replaces the earlier
// value.
QJsonObject summaries(const std::vector<NamedSeries> &series)
{
    std::vector<StoredSeries> values;
    for (const NamedSeries &s : series)
        values.push_back(s.second);
    const QJsonArray figures = summaries(values);
    QJsonObject out;
    for (size_t i = 0; i < series.size(); ++i)
        out.insert(series[i].first, figures.at(int(i)));
    return out;
}

namespace {

using Series = QVector<double>;

// One computed series, or one per slot (suspension, brake, sensor) when count > 1; the name
// of a slotted series ends with the slot number, from 1.
struct SeriesRow
{
    // Read as Latin-1. The part before the dot matters to the code for "fft.", by which
    // takeComputedSeries tells the spectra from the other series.
    const char *name;
    // Must not exceed the number of slots the getter can serve, since it is called with every slot
    // from 0 to count - 1 and many getters index an array without a check.
    int count;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // run as an argument. The slot counts from 0 although the printed number counts from 1; rows
    // with count 1 ignore it.
    StoredSeries (*get)(const RunData &data, int slot);
};

Series toSeries(const QVariantList &list)
{
    Series out;
    out.reserve(list.size());
    for (const QVariant &v : list)
        out.append(v.toDouble());
    return out;
}

// These short accessors keep the table rows readable. They dereference the pointer without a test,
// so the run has to have all of its channel objects before the table is walked.
const SuspensionData &susp(const RunData &d) { return *d.suspensionData(); }
const AccelerometerData &acc(const RunData &d) { return *d.accelerometerData(); }
const BrakesData &brakes(const RunData &d) { return *d.brakesData(); }
const SpeedData &speed(const RunData &d) { return *d.speedData(); }
const GpsData &gps(const RunData &d) { return *d.gpsData(); }
const SteeringData &steering(const RunData &d) { return *d.steeringData(); }
const PressureData &pressure(const RunData &d) { return *d.pressureData(); }
const FastFourierTransform &fft(const RunData &d) { return *d.fastFourierTransform(); }

// To report another series, add a row; nothing else lists them. The order of the rows decides the
// order in which the series are taken, while QJsonObject sorts its keys, so the printed order does
// not follow the table.
const SeriesRow kSeries[] = {
    // Suspensions: first layer, then travel at the sensor and at the wheel and its derivatives.
    {"suspension.layerOneTime", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).layerOneTime[size_t(i)]; }},
    {"suspension.normalizedTravel", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).normalizedTravel[size_t(i)]; }},
    {"suspension.smoothedTravel", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).smoothedTravel[size_t(i)]; }},
    {"suspension.suspTime", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).suspTime[size_t(i)]; }},
    {"suspension.travelPercent", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).travelPercent[size_t(i)]; }},
    {"suspension.travelMm", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).travelMm[size_t(i)]; }},
    {"suspension.wheelPercent", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).wheelPercent[size_t(i)]; }},
    {"suspension.wheelMm", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).wheelMm[size_t(i)]; }},
    {"suspension.velocityTime", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).velocityTime[size_t(i)]; }},
    {"suspension.velocity", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).velocity[size_t(i)]; }},
    {"suspension.wheelVelocity", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).wheelVelocity[size_t(i)]; }},
    {"suspension.accelerationTime", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).accelerationTime[size_t(i)]; }},
    {"suspension.acceleration", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).acceleration[size_t(i)]; }},
    {"suspension.wheelAcceleration", 4, [](const RunData &d, int i) -> StoredSeries { return susp(d).wheelAcceleration[size_t(i)]; }},

    // Spectra of the suspensions (travel % at the sensor, velocity, acceleration).
    {"fft.travelSpectrum", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).travelSpectrum()[size_t(i)]; }},
    {"fft.travelAxis", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).travelAxis()[size_t(i)]; }},
    {"fft.velocitySpectrum", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).velocitySpectrum()[size_t(i)]; }},
    {"fft.velocityAxis", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).velocityAxis()[size_t(i)]; }},
    {"fft.accelerationSpectrum", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).accelerationSpectrum()[size_t(i)]; }},
    {"fft.accelerationAxis", 4, [](const RunData &d, int i) -> StoredSeries { return fft(d).accelerationAxis()[size_t(i)]; }},

    // The unit's IMU: scaled, smoothed, totals and leaning angle.
    {"accelerometer.scaledTime", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledTime(); }},
    {"accelerometer.scaledAccX", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledAccX(); }},
    {"accelerometer.scaledAccY", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledAccY(); }},
    {"accelerometer.scaledAccZ", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledAccZ(); }},
    {"accelerometer.scaledGyroX", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledGyroX(); }},
    {"accelerometer.scaledGyroY", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledGyroY(); }},
    {"accelerometer.scaledGyroZ", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).scaledGyroZ(); }},
    {"accelerometer.internalAccTime", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalAccTime(); }},
    {"accelerometer.internalAccX", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalAccX(); }},
    {"accelerometer.internalAccY", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalAccY(); }},
    {"accelerometer.internalAccZ", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalAccZ(); }},
    {"accelerometer.internalGyroX", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalGyroX(); }},
    {"accelerometer.internalGyroY", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalGyroY(); }},
    {"accelerometer.internalGyroZ", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalGyroZ(); }},
    {"accelerometer.internalAccTotal", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).internalAccTotal(); }},
    {"accelerometer.leaningAngleTime", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).leaningAngleTime(); }},
    {"accelerometer.leaningAngle", 1, [](const RunData &d, int) -> StoredSeries { return acc(d).leaningAngle(); }},
    // External accelerometers and the customer unit's two IMUs.
    {"accelerometer.externalAcc100g", 8, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAcc100g()[size_t(i)]; }},
    {"accelerometer.externalAcc200g", 8, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAcc200g()[size_t(i)]; }},
    {"accelerometer.externalImuTime", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAccTime()[size_t(i)]; }},
    {"accelerometer.externalImuAccX", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAccX()[size_t(i)]; }},
    {"accelerometer.externalImuAccY", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAccY()[size_t(i)]; }},
    {"accelerometer.externalImuAccZ", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAccZ()[size_t(i)]; }},
    {"accelerometer.externalImuGyroX", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalGyroX()[size_t(i)]; }},
    {"accelerometer.externalImuGyroY", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalGyroY()[size_t(i)]; }},
    {"accelerometer.externalImuGyroZ", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalGyroZ()[size_t(i)]; }},
    {"accelerometer.externalImuAccTotal", 2, [](const RunData &d, int i) -> StoredSeries { return acc(d).externalAccTotal()[size_t(i)]; }},

    {"brakes.time", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeTime(i); }},
    {"brakes.raw", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeRaw(i); }},
    {"brakes.convTime", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeConvTime(i); }},
    {"brakes.conv", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeConv(i); }},
    {"brakes.chartTime", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeChartTime(i); }},
    {"brakes.chart", 4, [](const RunData &d, int i) -> StoredSeries { return brakes(d).brakeChart(i); }},

    {"trigger.signal", 1, [](const RunData &d, int) -> StoredSeries { return d.externalTrigger()->signal(); }},
    {"trigger.times", 1, [](const RunData &d, int) -> StoredSeries { return StoredSeries(toSeries(d.externalTrigger()->getTriggerTime())); }},
    {"trigger.laps", 1, [](const RunData &d, int) -> StoredSeries { return StoredSeries(toSeries(d.externalTrigger()->getLaps())); }},

    {"heartRate", 1, [](const RunData &d, int) -> StoredSeries { return d.heartRateData()->series(); }},
    {"cyclingPower", 1, [](const RunData &d, int) -> StoredSeries { return d.cyclingPowerData()->series(); }},
    {"cyclingCadence", 1, [](const RunData &d, int) -> StoredSeries { return d.cyclingCadenceData()->series(); }},

    {"speed.rawSpeed", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getRawSpeed(i); }},
    {"speed.workTime", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getWorkTime(i); }},
    {"speed.workSpeed", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getWorkSpeed(i); }},
    {"speed.workDistance", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getWorkDistance(i); }},
    {"speed.time", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getSpeedTime(i); }},
    {"speed.speed", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getSpeed(i); }},
    {"speed.distance", 4, [](const RunData &d, int i) -> StoredSeries { return speed(d).getDistance(i); }},

    {"gps.fullTime", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullTime(); }},
    {"gps.fullLatitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullLatitude(); }},
    {"gps.fullLongitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullLongitude(); }},
    {"gps.fullAltitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullAltitude(); }},
    {"gps.fullSpeed", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullSpeed(); }},
    {"gps.fullSteepness", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullSteepness(); }},
    {"gps.fullDistance", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getFullDistance(); }},
    {"gps.rangeDistance", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getRangeDistance(); }},
    {"gps.time", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getTime(); }},
    {"gps.latitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getLatitude(); }},
    {"gps.longitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getLongitude(); }},
    {"gps.altitude", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getAltitude(); }},
    {"gps.speed", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getSpeed(); }},
    {"gps.steepness", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getSteepness(); }},
    {"gps.distance", 1, [](const RunData &d, int) -> StoredSeries { return gps(d).getDistance(); }},

    {"steering.time", 4, [](const RunData &d, int i) -> StoredSeries { return steering(d).getSteeringTime(i); }},
    {"steering.angle", 4, [](const RunData &d, int i) -> StoredSeries { return steering(d).getSteering(i); }},
    {"steering.velocity", 4, [](const RunData &d, int i) -> StoredSeries { return steering(d).getSteeringVelocity(i); }},

    {"pressure.time", 4, [](const RunData &d, int i) -> StoredSeries { return pressure(d).getPressureTime(i); }},
    {"pressure.pressure", 4, [](const RunData &d, int i) -> StoredSeries { return pressure(d).getPressure(i); }},
};

// Accepts anything that can be looped over and whose elements convert to double, so counts and
// measured values share it. Each element goes through figure, so a NaN stays visible as "nan" in
// the array.
template <typename Values>
QJsonArray figures(const Values &values)
{
    QJsonArray out;
    for (double v : values)
        out.append(figure(v));
    return out;
}

// For figures with two levels, such as the external IMU extremes: the outer array keeps the order
// of the rows, and each row becomes an array of its own.
template <typename Nested>
QJsonArray nestedFigures(const Nested &rows)
{
    QJsonArray out;
    for (const auto &row : rows)
        out.append(figures(row));
    return out;
}

// The per-suspension figures the range statistics fill.
const std::pair<const char *, SuspensionData::Four SuspensionData::*> kSuspensionFigures[] = {
    {"suspPercMax", &SuspensionData::suspPercMax},
    {"suspMmMax", &SuspensionData::suspMmMax},
    {"wheelPercMax", &SuspensionData::wheelPercMax},
    {"wheelMmMax", &SuspensionData::wheelMmMax},
    {"suspPercAvg", &SuspensionData::suspPercAvg},
    {"suspMmAvg", &SuspensionData::suspMmAvg},
    {"wheelPercAvg", &SuspensionData::wheelPercAvg},
    {"wheelMmAvg", &SuspensionData::wheelMmAvg},
    {"suspBottomOuts", &SuspensionData::suspBottomOuts},
    {"suspTotalStrokeMm", &SuspensionData::suspTotalStrokeMm},
    {"wheelTotalStrokeMm", &SuspensionData::wheelTotalStrokeMm},
    {"suspCompressionStrokeCounter", &SuspensionData::suspCompressionStrokeCounter},
    {"suspReboundStrokeCounter", &SuspensionData::suspReboundStrokeCounter},
    {"suspPerc_95thPercentile", &SuspensionData::suspPerc_95thPercentile},
    {"suspMm_95thPercentile", &SuspensionData::suspMm_95thPercentile},
    {"wheelPerc_95thPercentile", &SuspensionData::wheelPerc_95thPercentile},
    {"wheelMm_95thPercentile", &SuspensionData::wheelMm_95thPercentile},
    {"suspCompressionVelocity_95thPercentile", &SuspensionData::suspCompressionVelocity_95thPercentile},
    {"suspReboundVelocity_95thPercentile", &SuspensionData::suspReboundVelocity_95thPercentile},
    {"wheelCompressionVelocity_95thPercentile", &SuspensionData::wheelCompressionVelocity_95thPercentile},
    {"wheelReboundVelocity_95thPercentile", &SuspensionData::wheelReboundVelocity_95thPercentile},
};

// Velocity and acceleration figures of the suspensions (travelType 1) or of the wheels (2).
QJsonObject signedFigures(SuspensionData &s, int travelType)
{
    // Both steps store into the same members whether travelType is 1 or 2. The figures therefore
    // have to be copied into the JSON object before the next call with the other type; 0.0 to 1.0
    // is the whole run as fractions.
    Functions::runNow(s.prepareVelocityStats(0.0, 1.0, travelType));
    Functions::runNow(s.prepareAccelerationStats(0.0, 1.0, travelType));
    const std::pair<const char *, SuspensionData::Four SuspensionData::*> rows[] = {
        {"compressionAvg", &SuspensionData::compressionAvg},
        {"compressionMax", &SuspensionData::compressionMax},
        {"reboundAvg", &SuspensionData::reboundAvg},
        {"reboundMax", &SuspensionData::reboundMax},
        {"compressionAccAvg", &SuspensionData::compressionAccAvg},
        {"compressionAccMax", &SuspensionData::compressionAccMax},
        {"reboundAccAvg", &SuspensionData::reboundAccAvg},
        {"reboundAccMax", &SuspensionData::reboundAccMax},
    };
    QJsonObject out;
    // The table holds pointers to members, so s.*row.second picks the member from this object. A
    // further figure needs a row here and no code.
    for (const auto &row : rows)
        out.insert(row.first, figures(s.*row.second));
    return out;
}

// Runs the range statistics before it reads the members in kSuspensionFigures. The sensor lengths,
// travels and hardware zeros are read ahead of that step, as the run already holds them.
QJsonObject suspensionStatistics(SuspensionData &s)
{
    QJsonObject out;
    out.insert("sensorLengths", figures(s.sensorLengths));
    out.insert("maxTravels", figures(s.maxTravels));
    out.insert("hasHardwareZero", s.hasHardwareZero);
    out.insert("hardwareZeros", figures(s.hardwareZeros));
    Functions::runNow(s.prepareRangeStatistics(0.0, 1.0));
    for (const auto &row : kSuspensionFigures)
        out.insert(row.first, figures(s.*row.second));
    out.insert("jumpCounter", s.jumpCounter);
    // The suspension's figures are turned into JSON completely before the wheel's are prepared in
    // the same members. Afterwards the object is left with the wheel's figures, so later code that
    // needs the others has to prepare them again.
    out.insert("suspension", signedFigures(s, 1));
    out.insert("wheel", signedFigures(s, 2));
    return out;
}

// All four prepare steps run over the whole run before the first average, extreme or RMS is read.
// Reading earlier would report whatever range was prepared last.
QJsonObject accelerometerStatistics(AccelerometerData &a)
{
    Functions::runNow(a.prepareImuAverages(0.0, 1.0));
    Functions::runNow(a.prepareMinMaxAndRms(0.0, 1.0));
    Functions::runNow(a.prepareExt100gAverages(0.0, 1.0));
    Functions::runNow(a.prepareExt200gAverages(0.0, 1.0));
    QJsonObject out;
    out.insert("accScale", figure(a.accScale()));
    out.insert("gyroScale", figure(a.gyroScale()));
    out.insert("imuPositiveAvg", figures(a.imuPositiveAvg()));
    out.insert("imuNegativeAvg", figures(a.imuNegativeAvg()));
    out.insert("imuMax", figures(a.imuMax()));
    out.insert("imuMin", figures(a.imuMin()));
    out.insert("imuRms", figures(a.imuRms()));
    out.insert("extAcc100gPositiveAvg", figures(a.extAcc100gPositiveAvg()));
    out.insert("extAcc100gNegativeAvg", figures(a.extAcc100gNegativeAvg()));
    out.insert("extAcc200gPositiveAvg", figures(a.extAcc200gPositiveAvg()));
    out.insert("extAcc200gNegativeAvg", figures(a.extAcc200gNegativeAvg()));
    // The external IMU figures have one row per unit and so come out as arrays within an array,
    // unlike the flat ones above.
    out.insert("extImuMax", nestedFigures(a.extImuMax()));
    out.insert("extImuMin", nestedFigures(a.extImuMin()));
    out.insert("extImuRms", nestedFigures(a.extImuRms()));
    return out;
}

QJsonObject brakesStatistics(BrakesData &b)
{
    // The range is counted in samples of brake 1's published series.
    const int samples = b.brakeChart(0).size();
    // These two steps take sample indexes, where the other channels take the fractions 0.0 to 1.0.
    // If brake 1 has no samples the range is 0 to 0, whatever the other brakes hold.
    Functions::runNow(b.prepareStatsInRange(0, samples));
    Functions::runNow(b.prepareUsageInRange(0, samples));
    QJsonObject out;
    QJsonArray kinds;
    // sensorKind counts the brakes from 1 while brakeChart above counts from 0, hence the i + 1.
    for (int i = 0; i < BrakesData::BrakeSlots; ++i)
        kinds.append(b.sensorKind(i + 1));
    out.insert("sensorKind", kinds);
    out.insert("hardwareRestAvailable", b.hardwareRestAvailable());
    out.insert("hardwareRestLevels", figures(b.hardwareRestLevels()));
    out.insert("average", figures(b.brakeAverage()));
    out.insert("maximum", figures(b.brakeMaximum()));
    out.insert("total", figures(b.brakeTotal()));
    out.insert("longest", figures(b.brakeLongest()));
    return out;
}

QJsonObject speedStatistics(SpeedData &s)
{
    // Fills the range figures for the whole run, so the distances and speeds read below do not
    // depend on a range chosen earlier.
    Functions::runNow(s.prepareRangeFigures(0.0, 1.0));
    QJsonObject out;
    out.insert("sensorAvailable", s.getSensorAvailable());
    out.insert("totalDistance", figures(s.getTotalDistance()));
    out.insert("meanSpeed", figures(s.getMeanSpeed()));
    out.insert("maxSpeed", figures(s.getMaxSpeed()));
    out.insert("wheelSize", figures(s.getWheelSize()));
    out.insert("wheelDiameter", figures(s.getWheelDiameter()));
    return out;
}

// The whole-run figures as the start of the run computed them: the comparison reads them, so
// they are reported without being recomputed.
QJsonObject gpsStatistics(const GpsData &g)
{
    QJsonObject out;
    out.insert("sampleStep", g.getSampleStep());
    out.insert("coordinateScale", figure(g.getCoordinateScale()));
    out.insert("totalDistance", figure(g.getTotalDistance()));
    // last() must not be called on an empty series, so a run without GPS distances gives null
    // here.
    out.insert("fullDistance", g.getFullDistance().isEmpty() ? QJsonValue() : figure(g.getFullDistance().last()));
    out.insert("meanSpeed", figure(g.getMeanSpeed()));
    out.insert("maxSpeed", figure(g.getMaxSpeed()));
    out.insert("movingTime", figure(g.getMovingTime()));
    return out;
}

} // namespace

// Starts the transforms and returns without waiting for them. The object it gives back describes
// the inputs, the suspension count and the sampling rate, and holds nothing of the spectra, so it
// can be used at once.
QJsonObject startSpectra(RunData &data)
{
    const SuspensionData &s = *data.suspensionData();
    FastFourierTransform::Inputs inputs;
    // The inputs have four places per kind of series, so the count from the settings is held to 0
    // to 4: a 6 becomes 4 and a -1 becomes 0.
    inputs.suspCount = std::clamp(CppUiLogic::instance()->suspCount(), 0, 4);
    inputs.samplingRate = data.header()->facts().samplingRate;
    for (size_t i = 0; i < 4; ++i) {
        // Pointers into the run's own suspension data and not copies. All four slots are set
        // whatever suspCount is; the count goes along in the inputs.
        inputs.travel[i] = &s.travelPercent[i];
        inputs.velocity[i] = &s.velocity[i];
        inputs.acceleration[i] = &s.acceleration[i];
    }
    // Off this thread, a bounded number of transforms at once: all twelve of an hour-long run
    // side by side would take a dozen fresh buffers of its length, and filling new pages costs
    // more than the transforms (same spectra, bit for bit).
    data.fastFourierTransform()->updateInBackground(inputs);
    QJsonObject out;
    out.insert("suspCount", inputs.suspCount);
    out.insert("samplingRate", figure(inputs.samplingRate));
    return out;
}

// Blocks the caller until no transform is under way, while still handling events. It has to run on
// the thread that receives the results, or they would not be handed over during the wait.
void waitForSpectra(RunData &data)
{
    // The transforms hand their results over on this thread, when its events run.
    FastFourierTransform *transform = data.fastFourierTransform();
    // Without this return a finished transform would send no further busyChanged, and the loop
    // below would not end.
    if (!transform->computing())
        return;
    QEventLoop wait;
    // The signal reports a change of the busy state, so the slot asks again whether work is still
    // going on before it ends the loop. The loop object is the context of the connection, which
    // therefore goes away with it on return.
    QObject::connect(transform, &FastFourierTransform::busyChanged, &wait, [&wait, transform] {
        if (!transform->computing())
            wait.quit();
    });
    // Other events of this thread are handled here as well, so slots of unrelated objects can run
    // before this call returns.
    wait.exec();
}

// Takes the object from startSpectra ready-made, so a caller can start the transforms early and do
// other work in between. The statistics gathered here do not read the spectra, so they need not be
// finished.
QJsonObject wholeRunStatistics(RunData &data, const QJsonObject &spectra)
{
    QJsonObject out;
    out.insert("suspension", suspensionStatistics(*data.suspensionData()));
    out.insert("fft", spectra);
    out.insert("accelerometer", accelerometerStatistics(*data.accelerometerData()));
    out.insert("brakes", brakesStatistics(*data.brakesData()));
    out.insert("speed", speedStatistics(*data.speedData()));
    out.insert("gps", gpsStatistics(*data.gpsData()));
    return out;
}

// Uses the time the transforms take in the background to compute the other statistics on this
// thread. The wait comes last, so the spectra are complete when the caller gets the result.
QJsonObject wholeRunStatistics(RunData &data)
{
    const QJsonObject spectra = startSpectra(data);
    const QJsonObject out = wholeRunStatistics(data, spectra);
    waitForSpectra(data);
    return out;
}

QJsonObject computedSeries(const RunData &data, SeriesPart part)
{
    // The series are taken here, on the calling thread; only their summaries run side by side.
    return summaries(takeComputedSeries(data, part));
}

// Walks the table and collects the series of the wanted part with their names. Unless the part
// leaves the spectra out, waitForSpectra should have returned before, since the getters read what
// is there at the moment.
std::vector<NamedSeries> takeComputedSeries(const RunData &data, SeriesPart part)
{
    std::vector<NamedSeries> series;
    for (const SeriesRow &row : kSeries) {
        const bool spectrum = QByteArray(row.name).startsWith("fft.");
        // Spectra keeps the "fft." rows alone and ButSpectra the rest; with another value of part
        // neither condition holds and every row is taken.
        if ((part == SeriesPart::Spectra && !spectrum) || (part == SeriesPart::ButSpectra && spectrum))
            continue;
        const QString name = QString::fromLatin1(row.name);
        // Slotted names get the slot number from 1: "brakes.raw" with four slots gives brakes.raw1
        // to brakes.raw4, while "heartRate" with one slot keeps its name.
        for (int slot = 0; slot < row.count; ++slot)
            series.emplace_back(row.count == 1 ? name : name + QString::number(slot + 1), row.get(data, slot));
    }
    return series;
}

} // namespace inspect

// The distribution objects ---------------------------------------------------------------------

#include "core/chartsvisibmgr.h"
#include "core/functions.h"
#include "charts/rundatamodel.h"
#include "charts/rundatamodelcolumns.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

namespace inspect {

namespace {

using Ext = AccelerationDistribution::ExternalFamily;

// Same purpose as the accessors further up. Both sets live in the same unnamed namespace of this
// source, so names such as pressure, brakes and speed are taken there and the distribution objects
// get pressureDist, brakesDist and speedDist.
const PositionDistribution &position(const RunData &d) { return *d.positionDistribution(); }
const VelocityDistribution &velocity(const RunData &d) { return *d.velocityDistribution(); }
const PressureDistribution &pressureDist(const RunData &d) { return *d.pressureDistribution(); }
const AccelerationDistribution &accDist(const RunData &d) { return *d.accelerationDistribution(); }
const GyroDistribution &gyro(const RunData &d) { return *d.gyroDistribution(); }
const BrakesDistribution &brakesDist(const RunData &d) { return *d.brakesDistribution(); }
const SpeedDistribution &speedDist(const RunData &d) { return *d.speedDistribution(); }
const StrokeLength &stroke(const RunData &d) { return *d.strokeLength(); }
const IncrementalCharts &incremental(const RunData &d) { return *d.incrementalCharts(); }

// One result series of a distribution object, or one per slot.
struct DistributionRow
{
    const char *name;
    int count;
    // Returns a SeriesRef where SeriesRow returns a StoredSeries; distributions calls shared() on
    // it to get the form that the summaries take. As above, the slot counts from 0.
    SeriesRef (*get)(const RunData &data, int slot);
};

// The series as the objects hold them, slot 1 first.
const DistributionRow kDistributions[] = {
    {"position.runValues", 4, [](const RunData &d, int i) -> SeriesRef { return position(d).runValues(i); }},
    {"position.runXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return position(d).runXAxis(i); }},
    {"position.selectionValues", 4, [](const RunData &d, int i) -> SeriesRef { return position(d).selectionValues(i); }},
    {"position.selectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return position(d).selectionXAxis(i); }},
    {"velocity.runValues", 4, [](const RunData &d, int i) -> SeriesRef { return velocity(d).runValues(i); }},
    {"velocity.runXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return velocity(d).runXAxis(i); }},
    {"velocity.selectionValues", 4, [](const RunData &d, int i) -> SeriesRef { return velocity(d).selectionValues(i); }},
    {"velocity.selectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return velocity(d).selectionXAxis(i); }},
    {"pressure.runValues", 4, [](const RunData &d, int i) -> SeriesRef { return pressureDist(d).runValues(i); }},
    {"pressure.runXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return pressureDist(d).runXAxis(i); }},
    {"pressure.selectionValues", 4, [](const RunData &d, int i) -> SeriesRef { return pressureDist(d).selectionValues(i); }},
    {"pressure.selectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return pressureDist(d).selectionXAxis(i); }},
    {"acceleration.imuValues", 3, [](const RunData &d, int i) -> SeriesRef { return accDist(d).imuValues(i); }},
    {"acceleration.imuXAxis", 1, [](const RunData &d, int) -> SeriesRef { return accDist(d).imuXAxis(); }},
    {"acceleration.imuSelectionValues", 3, [](const RunData &d, int i) -> SeriesRef { return accDist(d).imuSelectionValues(i); }},
    {"acceleration.imuSelectionXAxis", 1, [](const RunData &d, int) -> SeriesRef { return accDist(d).imuSelectionXAxis(); }},
    {"acceleration.ext100gValues", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalValues(Ext::Ext100g, i); }},
    {"acceleration.ext100gXAxis", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalXAxis(Ext::Ext100g, i); }},
    {"acceleration.ext100gSelectionValues", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalSelectionValues(Ext::Ext100g, i); }},
    {"acceleration.ext100gSelectionXAxis", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalSelectionXAxis(Ext::Ext100g, i); }},
    {"acceleration.ext200gValues", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalValues(Ext::Ext200g, i); }},
    {"acceleration.ext200gXAxis", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalXAxis(Ext::Ext200g, i); }},
    {"acceleration.ext200gSelectionValues", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalSelectionValues(Ext::Ext200g, i); }},
    {"acceleration.ext200gSelectionXAxis", 8, [](const RunData &d, int i) -> SeriesRef { return accDist(d).externalSelectionXAxis(Ext::Ext200g, i); }},
    {"gyro.runValues", 3, [](const RunData &d, int i) -> SeriesRef { return gyro(d).runValues(i); }},
    {"gyro.runXAxis", 1, [](const RunData &d, int) -> SeriesRef { return gyro(d).runXAxis(); }},
    {"gyro.selectionValues", 3, [](const RunData &d, int i) -> SeriesRef { return gyro(d).selectionValues(i); }},
    {"gyro.selectionXAxis", 1, [](const RunData &d, int) -> SeriesRef { return gyro(d).selectionXAxis(); }},
    {"brakes.runValues", 4, [](const RunData &d, int i) -> SeriesRef { return brakesDist(d).runValues(i); }},
    {"brakes.runXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return brakesDist(d).runXAxis(i); }},
    {"brakes.selectionValues", 4, [](const RunData &d, int i) -> SeriesRef { return brakesDist(d).selectionValues(i); }},
    {"brakes.selectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return brakesDist(d).selectionXAxis(i); }},
    {"speed.gpsValues", 1, [](const RunData &d, int) -> SeriesRef { return speedDist(d).gpsValues(); }},
    {"speed.gpsXAxis", 1, [](const RunData &d, int) -> SeriesRef { return speedDist(d).gpsXAxis(); }},
    {"speed.sensorValues", 4, [](const RunData &d, int i) -> SeriesRef { return speedDist(d).sensorValues(i); }},
    {"speed.sensorXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return speedDist(d).sensorXAxis(i); }},
    {"stroke.strokeLengthDist", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengthDist(i); }},
    {"stroke.strokeLengthDistXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengthDistXAxis(i); }},
    {"stroke.strokeLengthDistSelection", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengthDistSelection(i); }},
    {"stroke.strokeLengthDistSelectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengthDistSelectionXAxis(i); }},
    {"stroke.deepStrokeDist", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).deepStrokeDist(i); }},
    {"stroke.deepStrokeDistXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).deepStrokeDistXAxis(i); }},
    {"stroke.deepStrokeDistSelection", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).deepStrokeDistSelection(i); }},
    {"stroke.deepStrokeDistSelectionXAxis", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).deepStrokeDistSelectionXAxis(i); }},
    {"stroke.strokeLengths", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengths(i); }},
    {"stroke.strokeLengthsAbs", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeLengthsAbs(i); }},
    {"stroke.strokeMaxVelocities", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeMaxVelocities(i); }},
    {"stroke.strokeMaxVelocityPositions", 4, [](const RunData &d, int i) -> SeriesRef { return stroke(d).strokeMaxVelocityPositions(i); }},
    {"incremental.suspensionIncrements", 4, [](const RunData &d, int i) -> SeriesRef { return incremental(d).suspensionIncrements(i); }},
    {"incremental.accXIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).accXIncrements(); }},
    {"incremental.accYIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).accYIncrements(); }},
    {"incremental.accZIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).accZIncrements(); }},
    {"incremental.gyroXIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).gyroXIncrements(); }},
    {"incremental.gyroYIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).gyroYIncrements(); }},
    {"incremental.gyroZIncrements", 1, [](const RunData &d, int) -> SeriesRef { return incremental(d).gyroZIncrements(); }},
};

// Whether any external accelerometer chart of the family is shown.
bool anyExternalChart(const char *family)
{
    // The family is the middle part of a property name: "100g" asks for extAcc100g1 to
    // extAcc100g8. A property that does not exist reads as false, so a misspelt family looks the
    // same as one with no chart shown.
    const ChartsVisibMgr *charts = ChartsVisibMgr::instance();
    for (int i = 1; i <= 8; ++i) {
        if (charts->property(QByteArray("extAcc") + family + QByteArray::number(i)).toBool())
            return true;
    }
    return false;
}

// The whole-run computations in the order of the model's update of the distributions, with
// the choices the application would give them.
void computeWholeRun(RunData &d, const RunChoices &choices)
{
    // The prepare steps go through runNow one after the other, so each result is in its object
    // before the next step starts.
    Functions::runNow(d.positionDistribution()->prepareRun(choices));
    Functions::runNow(d.velocityDistribution()->prepareRun(choices));
    Functions::runNow(d.speedDistribution()->prepareGpsSpeedDistribution());
    Functions::runNow(d.speedDistribution()->prepareSensorSpeedDistribution());
    Functions::runNow(d.brakesDistribution()->prepareRun());
    Functions::runNow(d.accelerationDistribution()->prepareImu(choices));
    Functions::runNow(d.gyroDistribution()->prepareRun(choices));
    // The external families are computed only if one of their eight charts is shown. Otherwise
    // their rows are still reported, with whatever the object holds.
    if (anyExternalChart("100g"))
        Functions::runNow(d.accelerationDistribution()->prepareExt100g(choices));
    if (anyExternalChart("200g"))
        Functions::runNow(d.accelerationDistribution()->prepareExt200g(choices));
    // The incremental charts are called directly and not through runNow. Their sums are made
    // later, on the first read, which distributions does in parallel.
    d.incrementalCharts()->computeSuspensionIncrements(choices);
    d.incrementalCharts()->computeImuIncrements();
    Functions::runNow(d.strokeLength()->prepareRun(choices));
    Functions::runNow(d.pressureDistribution()->prepareRun());
}

// The selection computations in the order of the model's range update.
void computeSelection(RunData &d, double u, double v, const RunChoices &choices)
{
    // Turns the two fractions into sample indexes of a series of n samples, cut to whole numbers:
    // n = 1000 with u = 0.25 and v = 0.5 gives 250 and 500. The channels differ in length, so the
    // range is worked out anew for each time axis.
    const auto range = [u, v](qsizetype n) { return std::make_pair(int(n * u), int(n * v)); };
    const SuspensionData &s = *d.suspensionData();
    const AccelerometerData &a = *d.accelerometerData();
    // The time axis of the first suspension gives the indexes for all of them.
    auto r = range(s.suspTime[0].size());
    Functions::runNow(d.positionDistribution()->prepareSelection(r.first, r.second, choices));
    // Takes the fractions themselves, so the index range in r plays no part here.
    Functions::runNow(d.velocityDistribution()->prepareInRange(u, v, choices));
    // Strokes are counted on the velocity axis, which has a length of its own, so the position
    // range above cannot be reused.
    r = range(s.velocityTime[0].size());
    Functions::runNow(d.strokeLength()->prepareInRange(r.first, r.second, choices));
    r = range(d.brakesData()->brakeChartTime(0).size());
    Functions::runNow(d.brakesDistribution()->prepareInRange(r.first, r.second));
    // This range serves the IMU acceleration here and the gyro further down. It must not be
    // replaced between the two calls.
    r = range(a.internalAccTime().size());
    Functions::runNow(d.accelerationDistribution()->prepareImuInRange(r.first, r.second, choices));
    // The external families get no indexes, just the choices. These have to be taken after the
    // selection was set, as distributions does.
    if (anyExternalChart("100g"))
        Functions::runNow(d.accelerationDistribution()->prepareExt100gInRange(choices));
    if (anyExternalChart("200g"))
        Functions::runNow(d.accelerationDistribution()->prepareExt200gInRange(choices));
    Functions::runNow(d.gyroDistribution()->prepareInRange(r.first, r.second, choices));
    // The first sensor's time axis stands for all pressure sensors.
    r = range(d.pressureData()->getPressureTime(0).size());
    Functions::runNow(d.pressureDistribution()->prepareHistogram(r.first, r.second));
}

} // namespace

// Computes the whole run and, if asked, the selection from one fraction to another, then gathers
// series, table columns and the selection itself. It changes the run's distribution objects and,
// with a selection, the application's selection too, which is not put back.
QJsonObject distributions(RunData &data, bool selection, double from, double to)
{
    computeWholeRun(data, CppUiLogic::instance()->runChoices());
    // Stays null when no selection is asked for, so the output tells that case apart from a
    // selection of the whole run, which gives [0, 1].
    QJsonValue ratios;
    if (selection) {
        CppUiLogic *ui = CppUiLogic::instance();
        // Both ends are set before runChoices is called a second time, so the choices for the
        // selection are read with the new ends in place. The ones used for the whole run were
        // taken earlier.
        ui->setSelectionFromAxis(from);
        ui->setSelectionToAxis(to);
        computeSelection(data, from, to, ui->runChoices());
        ratios = QJsonArray{figure(from), figure(to)};
    }

    // The incremental view's sums are made when first read, each a pass over the run into a
    // fresh series: made side by side here instead of one after the other below.
    std::vector<std::pair<const DistributionRow *, int>> made;
    // Collects the slots of the "incremental." rows: four for the suspensions and six for the IMU
    // axes, so ten pairs. The pointers refer to the constant table and stay valid on the other
    // threads.
    for (const DistributionRow &row : kDistributions) {
        if (QByteArray(row.name).startsWith("incremental.")) {
            for (int slot = 0; slot < row.count; ++slot)
                made.emplace_back(&row, slot);
        }
    }
    // The returned series is dropped; the call is made so that the object builds and keeps it. The
    // pairs name different series, and the call waits for all of them, so the getters below find
    // them ready.
    QtConcurrent::blockingMap(made, [&data](const std::pair<const DistributionRow *, int> &row) {
        row.first->get(data, row.second);
    });
    std::vector<NamedSeries> named;
    for (const DistributionRow &row : kDistributions) {
        const QString name = QString::fromLatin1(row.name);
        // Taken on this thread in table order. The numbering is that of takeComputedSeries, so
        // slot 0 of "gyro.runValues" becomes gyro.runValues1.
        for (int slot = 0; slot < row.count; ++slot)
            named.emplace_back(row.count == 1 ? name : name + QString::number(slot + 1), row.get(data, slot).shared());
    }
    const QJsonObject series = summaries(named);
    // The table columns these objects serve, from the model's column map.
    QJsonObject columns;
    // Reads the columns after the computations above, so their limits belong to the results just
    // made. Columns whose owner is not a distribution object are left out; columns() reports those
    // as well.
    for (int key = 0; key < RunColumns::Count; ++key) {
        if (RunColumns::isDistribution(RunColumns::column(key)->owner))
            columns.insert(QString::fromLatin1(RunColumns::keyName(key)), data.model()->getColumnLimit(key));
    }
    QJsonObject out;
    out.insert("series", series);
    out.insert("columns", columns);
    out.insert("selection", ratios);
    return out;
}

// Gives the limit of every column in the map under its key name. Nothing is computed first, so for
// distribution columns the values reflect the last computation done on this run.
QJsonObject columns(const RunData &data)
{
    QJsonObject out;
    for (int key = 0; key < RunColumns::Count; ++key)
        out.insert(QString::fromLatin1(RunColumns::keyName(key)), data.model()->getColumnLimit(key));
    return out;
}

} // namespace inspect
