/*
 * Builds a memory table for one run and prints it. collect gathers named series from the run's
 * controller and calculation layers into one list, then walks that list in order, so a row can
 * point back only to a series listed before it. Buffers are told apart by address and contents by
 * the bits of each sample. narrowestExactType rates each series on the way, and print turns the
 * finished Account into text without touching the run again. The layers must have finished before
 * collect is called, since it reads what they hold at that moment.
 */
#pragma once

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
#include "core/storedseries.h"
#include "channels/suspensiondata.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "statistics/incrementalcharts.h"

#include <QHash>
#include <QMetaEnum>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

// An accounting of the series a run holds once its layers have finished: every store channel,
// every series of the calculation results (their published values, which the objects' own
// members share) and the statistics that keep whole-run series. A buffer shared by several
// series counts once, at the bytes it holds (a series held as 16-bit integers, a quarter of its
// doubles; a quotient read from a store channel, nothing beyond that channel); series with
// equal contents in separate buffers are the copies that could be shared.
namespace SeriesAccount {

// One line of the table. Sharing and equality are exclusive: a row with sharesWith set was never
// compared by contents, so its equalTo stays empty.
struct Row
{
    // Group and series, with the array index where there is one, for example "susp velocity[0]".
    // Other rows refer to this text in sharesWith and equalTo.
    QString name;
    int length = 0;
    // Identity of the buffer: it is compared as an address and printed, never read through.
    const void *data = nullptr;
    double bytes = 0;            // of its buffer
    const char *form = "f64";    // how it is held: "f64", "i16", "i32", "f32"; "/" after it: a quotient of its
                                 // buffer; "*/" after it: a scaled copy (x * a / b) of its buffer
    QString sharesWith; // the first series listed with the same buffer
    // Equality is judged on the values as read, so a series held as i16 can equal one held as
    // doubles.
    QString equalTo;    // the first series listed with the same contents in another buffer
    // Tells a chance match from a real copy for whoever reads the rows. copyBytes counts constant
    // series like any other, and print does not show this flag.
    bool constant = false; // every sample the same (all zeros, say): equal to another by chance
    // The narrowest element type that holds every sample exactly, read back as the same
    // double: "i16", "i32", "f32" or "f64".
    const char *exactAs = "f64";
};

// The narrowest exact element type of a series (see Row::exactAs).
inline const char *narrowestExactType(const StoredSeries &series)
{
    // Both flags start true and are cleared by the first sample that disproves them, so an empty
    // series ends as "i16".
    bool integral = true, f32 = true;
    // The range starts at zero, not at the first sample. That is harmless because zero lies inside
    // every range tested below, and it makes low >= 0 mean that no sample was negative.
    double low = 0.0, high = 0.0;
    for (double v : series) {
        // -0.0 and NaN have no integer form; a float holds v when it reads back as v.
        integral = integral && std::isfinite(v) && v == std::trunc(v) && !(v == 0.0 && std::signbit(v));
        // NaN differs from itself, so one NaN clears both flags and the result is "f64". Infinity
        // and -0.0 clear only the integer flag and can still end as "f32".
        f32 = f32 && double(float(v)) == v;
        // Once both flags are down no later sample can restore them, so the rest of a long series
        // need not be read.
        if (!integral && !f32)
            return "f64";
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // An integer type fits by its signed or its unsigned range, and the whole series must fit the
    // same one. Samples from 0 to 40000 pass as i16 through the unsigned limit of 65535; samples
    // from -1 to 40000 fail both and move on to i32.
    const auto fits = [&](double signedLow, double signedHigh, double unsignedHigh) {
        return integral && ((low >= signedLow && high <= signedHigh) || (low >= 0.0 && high <= unsignedHigh));
    };
    // Narrowest first: the 32-bit test would also accept whatever passes here.
    if (fits(-32768.0, 32767.0, 65535.0))
        return "i16";
    // Comes before f32, which is just as wide, so whole numbers that both types hold are reported
    // as i32. Whole numbers beyond these limits can still be f32: 2 to the power 40 is exact in a
    // float.
    if (fits(-2147483648.0, 2147483647.0, 4294967295.0))
        return "i32";
    return f32 ? "f32" : "f64";
}

// Result of collect. The totals count a buffer at its first row, so they cannot be had by adding
// up the bytes of the rows, where sharing series repeat the size of their common buffer.
struct Account
{
    // In the order collect listed the series, which is also the order print writes them.
    QVector<Row> rows;
    double heldBytes = 0;     // distinct buffers, each once
    // Part of heldBytes, not an addition to it. Three separate 8 MiB buffers with the same
    // contents give 24 MiB held and 16 MiB of copies.
    double copyBytes = 0;     // distinct buffers whose contents another buffer already holds
    int distinctBuffers = 0;
};

// Series of fewer samples are left out: the table is about whole-run series.
inline Account collect(const RunData *d, int minimumLength = 1000)
{
    // The list is completed before any accounting starts. Its order decides which series owns a
    // buffer and which ones are reported as sharing it. The run and its layer objects are
    // dereferenced without a test, so they must exist; only the snapshots may be absent.
    QVector<std::pair<QString, StoredSeries>> all;
    auto add = [&](const QString &name, const StoredSeries &series) {
        if (series.size() >= minimumLength)
            all.append({name, series});
    };
    // Works for any container with size() and operator[] whose elements convert to StoredSeries.
    // The length limit applies to each element, so an array may appear in the table with gaps in
    // its indices.
    auto addArray = [&](const QString &name, const auto &array) {
        for (size_t i = 0; i < array.size(); ++i)
            add(QStringLiteral("%1[%2]").arg(name).arg(i), array[i]);
    };

    // Store channels go first, so a result that reads a channel's buffer is shown as sharing with
    // the channel and not the other way round.
    const QMetaEnum channelNames = QMetaEnum::fromType<RunController::Channel>();
    for (int c = 0; c < RunController::ChannelCount; ++c) {
        // valueToKey gives null for a value without an enumerator; such a channel is listed by its
        // number, for example "store 7".
        const char *key = channelNames.valueToKey(c);
        add(QStringLiteral("store %1").arg(key ? QString::fromLatin1(key) : QString::number(c)),
            d->controller()->channel(c));
    }

    // A layer without a snapshot adds no rows. The snapshot is fetched once and kept for the whole
    // block, so the series listed here come from the same result.
    if (const auto s = d->suspensionData()->snapshot()) {
        addArray(QStringLiteral("susp layerOneTime"), s->layerOneTime);
        addArray(QStringLiteral("susp normalizedTravel"), s->normalizedTravel);
        addArray(QStringLiteral("susp smoothedTravel"), s->smoothedTravel);
        addArray(QStringLiteral("susp smoothedFrom"), s->smoothedFrom);
        addArray(QStringLiteral("susp suspTime"), s->suspTime);
        addArray(QStringLiteral("susp travelPercent"), s->travelPercent);
        addArray(QStringLiteral("susp travelMm"), s->travelMm);
        addArray(QStringLiteral("susp wheelPercent"), s->wheelPercent);
        addArray(QStringLiteral("susp wheelMm"), s->wheelMm);
        addArray(QStringLiteral("susp velocityTime"), s->velocityTime);
        addArray(QStringLiteral("susp velocity"), s->velocity);
        addArray(QStringLiteral("susp wheelVelocity"), s->wheelVelocity);
        addArray(QStringLiteral("susp accelerationTime"), s->accelerationTime);
        addArray(QStringLiteral("susp acceleration"), s->acceleration);
        addArray(QStringLiteral("susp wheelAcceleration"), s->wheelAcceleration);
    }
    if (const auto b = d->brakesData()->snapshot()) {
        addArray(QStringLiteral("brakes time"), b->brakesTime);
        addArray(QStringLiteral("brakes raw"), b->brakesRaw);
        addArray(QStringLiteral("brakes convTime"), b->brakesConvTime);
        addArray(QStringLiteral("brakes conv"), b->brakesConv);
        addArray(QStringLiteral("brakes chartTime"), b->brakesChartTime);
        addArray(QStringLiteral("brakes chart"), b->brakesChart);
        addArray(QStringLiteral("brakes input"), b->brakesInput);
        addArray(QStringLiteral("brakes filteredFrom"), b->filteredFrom);
    }
    if (const auto a = d->accelerometerData()->snapshot()) {
        add(QStringLiteral("imu scaledTime"), a->m_scaledTime);
        addArray(QStringLiteral("imu scaled"), a->m_scaled);
        add(QStringLiteral("imu internalAccTime"), a->m_internalAccTime);
        addArray(QStringLiteral("imu internal"), a->m_internal);
        add(QStringLiteral("imu internalAccTotal"), a->m_internalAccTotal);
        addArray(QStringLiteral("imu externalAccTime"), a->m_externalAccTime);
        addArray(QStringLiteral("imu externalAccX"), a->m_externalAccX);
        addArray(QStringLiteral("imu externalAccY"), a->m_externalAccY);
        addArray(QStringLiteral("imu externalAccZ"), a->m_externalAccZ);
        addArray(QStringLiteral("imu externalGyroX"), a->m_externalGyroX);
        addArray(QStringLiteral("imu externalGyroY"), a->m_externalGyroY);
        addArray(QStringLiteral("imu externalGyroZ"), a->m_externalGyroZ);
        addArray(QStringLiteral("imu externalAccTotal"), a->m_externalAccTotal);
        // The outer index picks the sensor range and the inner array holds its series, so each
        // outer element is passed on its own and gets its own name.
        addArray(QStringLiteral("imu externalAcc100g"), a->m_externalAcc[0]);
        addArray(QStringLiteral("imu externalAcc200g"), a->m_externalAcc[1]);
        addArray(QStringLiteral("imu extAccRaw100g"), a->m_extAccRaw[0]);
        addArray(QStringLiteral("imu extAccRaw200g"), a->m_extAccRaw[1]);
        add(QStringLiteral("imu leaningAngleTime"), a->m_leaningAngleTime);
        add(QStringLiteral("imu leaningAngle"), a->m_leaningAngle);
        addArray(QStringLiteral("imu extImuMax"), a->m_extImuMax);
        addArray(QStringLiteral("imu extImuMin"), a->m_extImuMin);
        addArray(QStringLiteral("imu extImuRms"), a->m_extImuRms);
    }
    if (const auto g = d->gpsData()->snapshot()) {
        add(QStringLiteral("gps fullTime"), g->fullTime);
        add(QStringLiteral("gps fullLatitude"), g->fullLatitude);
        add(QStringLiteral("gps fullLongitude"), g->fullLongitude);
        add(QStringLiteral("gps fullAltitude"), g->fullAltitude);
        add(QStringLiteral("gps fullSpeed"), g->fullSpeed);
        add(QStringLiteral("gps fullSteepness"), g->fullSteepness);
        add(QStringLiteral("gps fullDistance"), g->fullDistance);
        add(QStringLiteral("gps time"), g->time);
        add(QStringLiteral("gps latitude"), g->latitude);
        add(QStringLiteral("gps longitude"), g->longitude);
        add(QStringLiteral("gps altitude"), g->altitude);
        add(QStringLiteral("gps speed"), g->speed);
        add(QStringLiteral("gps steepness"), g->steepness);
        add(QStringLiteral("gps distance"), g->distance);
        add(QStringLiteral("gps rangeDistance"), g->rangeDistanceSeries());
    }
    if (const auto s = d->speedData()->snapshot()) {
        addArray(QStringLiteral("speed inputTime"), s->inputTime);
        addArray(QStringLiteral("speed rawSpeed"), s->rawSpeed);
        addArray(QStringLiteral("speed workTime"), s->workTime);
        addArray(QStringLiteral("speed workSpeed"), s->workSpeed);
        addArray(QStringLiteral("speed workDistance"), s->workDistance);
        addArray(QStringLiteral("speed speedTime"), s->speedTime);
        addArray(QStringLiteral("speed speed"), s->speed);
        addArray(QStringLiteral("speed distance"), s->distance);
    }
    if (const auto p = d->pressureData()->snapshot()) {
        addArray(QStringLiteral("pressure packetTime"), p->packetTime);
        addArray(QStringLiteral("pressure raw"), p->rawPressure);
        addArray(QStringLiteral("pressure time"), p->pressureTime);
        addArray(QStringLiteral("pressure"), p->pressure);
    }
    if (const auto s = d->steeringData()->snapshot()) {
        addArray(QStringLiteral("steering inputTime"), s->inputTime);
        addArray(QStringLiteral("steering raw"), s->rawSteering);
        addArray(QStringLiteral("steering time"), s->steeringTime);
        addArray(QStringLiteral("steering"), s->steering);
        addArray(QStringLiteral("steering velocity"), s->steeringVelocity);
    }
    // These sources hand out their series directly, without a snapshot to test; a short or empty
    // one is dropped by the length limit.
    add(QStringLiteral("heart rate"), d->heartRateData()->series());
    add(QStringLiteral("cycling power"), d->cyclingPowerData()->series());
    add(QStringLiteral("cadence"), d->cyclingCadenceData()->series());
    add(QStringLiteral("trigger"), d->externalTrigger()->signal());
    const FastFourierTransform *fft = d->fastFourierTransform();
    addArray(QStringLiteral("fft travel"), fft->travelSpectrum());
    addArray(QStringLiteral("fft travelAxis"), fft->travelAxis());
    addArray(QStringLiteral("fft velocity"), fft->velocitySpectrum());
    addArray(QStringLiteral("fft velocityAxis"), fft->velocityAxis());
    addArray(QStringLiteral("fft acceleration"), fft->accelerationSpectrum());
    addArray(QStringLiteral("fft accelerationAxis"), fft->accelerationAxis());
    // The running sums are made when first read: only those made so far are held.
    const IncrementalCharts *increments = d->incrementalCharts();
    for (int c = 0; c < IncrementalCharts::Channels; ++c)
        add(QStringLiteral("increments susp[%1]").arg(c), increments->heldSuspensionIncrements(c));
    // The position in this list is the axis number passed to heldImuIncrements, so the names must
    // keep its order.
    static const char *const axes[6] = {"accX", "accY", "accZ", "gyroX", "gyroY", "gyroZ"};
    for (int axis = 0; axis < 6; ++axis)
        add(QStringLiteral("increments %1").arg(QLatin1String(axes[axis])), increments->heldImuIncrements(axis));

    Account account;
    // Maps a buffer address to the name of the first series that used it.
    QHash<const void *, QString> firstOfBuffer;
    QVector<int> distinct; // index into all of the first series of each buffer
    // Compares bits, not values: a NaN matches the same NaN, which == would deny, and 0.0 does not
    // match -0.0.
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; };
    for (int k = 0; k < all.size(); ++k) {
        const StoredSeries &series = all.at(k).second;
        Row row;
        row.name = all.at(k).first;
        row.length = series.size();
        row.data = series.buffer();
        row.bytes = double(series.bufferBytes());
        // The three tables are indexed by the element type's enum value, so their order must
        // follow that enum in StoredSeries. A new element type needs an entry in each of them.
        static const char *const held[] = {"f64", "i16", "i32", "f32"};
        static const char *const divided[] = {"f64/", "i16/", "i32/", "f32/"};
        static const char *const scaled[] = {"f64*/", "i16*/", "i32*/", "f32*/"};
        row.form = (series.form() == StoredSeries::Form::Quotient ? divided
                    : series.form() == StoredSeries::Form::Scaled ? scaled
                                                                  : held)[int(series.element())];
        // An empty series gets this far only when minimumLength is zero or less. It has no sample
        // to read, and all_of then reports it as constant.
        const double first = series.isEmpty() ? 0.0 : series.at(0);
        row.constant = std::all_of(series.cbegin(), series.cend(), [&](double v) { return sameBits(v, first); });
        const auto seen = firstOfBuffer.constFind(row.data);
        row.exactAs = narrowestExactType(series);
        // A known buffer adds nothing to the totals, even when this series reads it in another
        // form, such as a quotient of a store channel.
        if (seen != firstOfBuffer.constEnd()) {
            row.sharesWith = seen.value();
        } else {
            // Has to follow the lookup above, since seen may not be used after the hash changes.
            firstOfBuffer.insert(row.data, row.name);
            account.heldBytes += row.bytes;
            ++account.distinctBuffers;
            // Compares with the first series of each earlier buffer. This is quadratic in the
            // number of buffers, but a pair of different length costs nothing and the others stop
            // at the first differing sample.
            for (int j : qAsConst(distinct)) {
                const StoredSeries &other = all.at(j).second;
                bool equal = other.size() == series.size();
                for (int i = 0; equal && i < series.size(); ++i)
                    equal = sameBits(other.at(i), series.at(i));
                if (equal) {
                    row.equalTo = all.at(j).first;
                    account.copyBytes += row.bytes;
                    // One match is enough; going on would add the same bytes to copyBytes again.
                    break;
                }
            }
            // Added even when it equals an earlier one, because the list stands for buffers, not
            // contents. A third copy still names the first, which is met earlier in the list.
            distinct.append(k);
        }
        account.rows.append(row);
    }
    return account;
}

// Writes the table and two summary lines. The default of stderr keeps the report out of a tool's
// ordinary output.
inline void print(const Account &account, FILE *out = stderr)
{
    constexpr double MiB = 1024.0 * 1024.0;
    std::fprintf(out, "%-32s %9s %8s %-14s %-4s %-5s %-32s %s\n", "series", "length", "MiB", "buffer", "held",
                 "exact", "shares buffer of", "same contents as");
    QHash<QString, double> narrowBytes;
    for (const Row &row : account.rows) {
        const double bytes = row.sharesWith.isEmpty() ? row.bytes : 0.0;
        // What the buffers still held as doubles would hold in their narrowest exact type.
        if (std::strcmp(row.form, "f64") == 0)
            narrowBytes[QString::fromLatin1(row.exactAs)] += bytes;
        // The strings made by qPrintable live until the end of this call, so they must not be
        // moved into pointers kept from an earlier statement.
        std::fprintf(out, "%-32s %9d %8.1f %-14p %-4s %-5s %-32s %s\n", qPrintable(row.name), row.length, bytes / MiB,
                     row.data, row.form, row.exactAs, qPrintable(row.sharesWith), qPrintable(row.equalTo));
    }
    // The sums are the present sizes as doubles, grouped by the type that would do. 80 MiB under
    // i16 would take 20 MiB once narrowed, and 80 MiB under i32 or f32 would take 40.
    std::fprintf(out, "held as double, by narrowest exact type: i16 %.1f MiB, i32 %.1f MiB, f32 %.1f MiB, f64 %.1f MiB\n",
                 narrowBytes.value(QStringLiteral("i16")) / MiB, narrowBytes.value(QStringLiteral("i32")) / MiB,
                 narrowBytes.value(QStringLiteral("f32")) / MiB, narrowBytes.value(QStringLiteral("f64")) / MiB);
    std::fprintf(out, "distinct buffers %d, held %.1f MiB, of which copies of another buffer %.1f MiB\n",
                 account.distinctBuffers, account.heldBytes / MiB, account.copyBytes / MiB);
}

} // namespace SeriesAccount
