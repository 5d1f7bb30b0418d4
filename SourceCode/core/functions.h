#pragma once

#include "core/seriesvector.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <vector>

class QObject;

// Stateless numeric and text helpers shared by the sensor families, the run header, the
// device configuration and the statistics. Every function is reentrant: the sensor tasks
// call them concurrently from the thread pool.
namespace Functions {

// Window rule shared by both filters: the half-width is h = a / 2 (truncating), the window
// spans W = 2h + 1 samples, so an even a is widened to a + 1 (10 averages 11 samples).
//
// Inputs too short for one full window (n <= 2h, including an empty input) and window
// arguments below 2 (W = 1; no caller passes a negative one) return the input unchanged:
// a result of the input's length keeps callers' indices in range, and empty stays empty.

// Centred moving average: h leading copies of the first full-window mean, then the mean of
// samples j .. j + 2h at index j + h, then h trailing copies of the last full-window mean.
// Each mean is a fresh left-to-right sum of its W samples divided by W, so the result has
// the bits of the straightforward algorithm (no running sum).
SeriesVector movingAverage(const SeriesVector &input, int a);

// Forward moving median: value i is the median of samples i .. i + 2h (it leads the input
// by h samples), followed by 2h copies of the last median; the result has n values.
// Values are ranked by the IEEE total order (-0 before +0, NaNs at the ends by sign), which
// is the numeric order for every other value, so equal-comparing zeros of opposite sign and
// NaNs give a deterministic result too.
SeriesVector movingMedian(const SeriesVector &input, int a);

// Sum of [first, last) added in index order, divided by the count; an empty range gives NaN.
template<typename It>
double meanOf(It first, It last)
{
    double sum = 0.0;
    qint64 count = 0;
    for (; first != last; ++first, ++count)
        sum += *first;
    return sum / double(count);
}

// Divides every element in place (the vector is detached first). The divisor is not checked.
void divideBy(SeriesVector &values, double divisor);

// Empties a series (a QVector or a SeriesVector). One held alone keeps its capacity for the
// next fill; one shared with another series is only let go (resizing or clearing a shared
// QVector first copies it whole).
template <class Series>
void clearSeries(Series &values)
{
    if (values.isDetached())
        values.resize(0);
    else
        values = Series();
}

// Calendar time of a local date and time, as mktime gives it with daylight saving off.
qint64 makeTime(quint16 year, quint8 month, quint8 day, quint8 hour, quint8 minute, quint8 second);

// Firmware number of a V2 header text: drops every "JOL" and every "v" (any case) and
// converts the rest with "." as decimal point; 0 when it is not a number. Null gives 0.
double parseFirmwareVersion(const char *text);

// "dd MMMM yyyy" in the system locale; a year below 100 is taken as 20yy. Empty when the
// values are no valid date.
QString formatDate(int year, int month, int day);

// "hh:mm:ss (UTC)"; the milliseconds only take part in the validity check. An invalid time
// gives " (UTC)" alone.
QString formatTimeUtc(int hour, int minute, int second, int millisecond);

// Sensor connectors of a PRO unit model: 3, 5 or 8, 0 for any other (case-sensitive) text.
int proChannelCount(const QString &model);

// Signed 32-bit base-16 parse; 0 and a warning line when the text is no such number.
int hexToInt(const QString &text);

// "0x" and the value in lower-case base 16, zero-padded to at least four digits.
QString toHex4(const int &value);

// The row at ratio x of the window from..to (ratios of a series of `rows` rows), truncated
// towards zero and not clamped; NaN gives 0, a row past the int range the range's end.
int windowRow(int rows, double from, double to, double x);

// Independent pieces of work, each writing only its own results.
using Jobs = std::vector<std::function<void()>>;
// Runs the jobs on the calling thread and, when parallel, on pool threads as they free up, now
// or while the caller is at work; returns when all have run. Never waits for a helper queued
// behind others, so it may be called while the pool is full of tasks that wait for the caller. At most `threads` run at
// once when it is positive (jobs that each hold much memory). `callerFirst`, when given, runs
// on the calling thread before it takes jobs, while the helpers already run them (work that
// must stay on that thread).
void runJobs(const Jobs &jobs, bool parallel = true, int threads = 0, const std::function<void()> &callerFirst = {});
// The same for background work (the spectra computed after their view shows), called from a
// thread the pool does not count (a task that gave its thread back, QThreadPool::releaseThread):
// the helpers are queued behind every task of ordinary priority, and no more of them than the
// pool's threads less one, so that a thread at least stays to the figures a user waits for.
void runBackgroundJobs(const Jobs &jobs, int threads = 0);

// A computation prepared on the GUI thread from shared copies of its inputs: it runs on any
// thread, writes no object, and returns the step that takes its result over on the GUI
// thread (empty when there is nothing to take over). An empty Prepared has nothing to do.
using TakeOver = std::function<void()>;
using Prepared = std::function<TakeOver()>;
// Runs a prepared computation and its take-over at once, on the calling (GUI) thread.
void runNow(const Prepared &prepared);
// The prepared form of a value function: `compute` runs on any thread, and `take` is handed its
// value on the GUI thread.
template <typename Value, typename Take>
Prepared takingOver(std::function<Value()> compute, Take take)
{
    return [compute = std::move(compute), take = std::move(take)]() -> TakeOver {
        return [take, value = compute()] { take(value); };
    };
}
// Long work nobody waits for (the spectra computed after their view shows): the prepared
// computation runs as a task of the global pool whose thread is given back to the pool's count
// while it runs (QThreadPool::releaseThread), so that a task queued meanwhile never waits for
// it, even on a pool of one thread; its take-over step runs later on the thread of `receiver`
// (the GUI thread), unless the receiver is gone by then. The caller never waits. GUI thread.
void runInBackground(QObject *receiver, Prepared prepared);
// Prepared computations that read disjoint inputs (a std::vector or a QVector of them),
// computed side by side on the calling thread and the pool's free threads; their take-over
// steps in the order of the pieces.
template <typename Pieces>
std::vector<TakeOver> computeSideBySide(const Pieces &pieces)
{
    std::vector<TakeOver> steps(static_cast<size_t>(pieces.size()));
    Jobs jobs;
    size_t k = 0;
    for (const Prepared &piece : pieces) {
        if (piece)
            jobs.emplace_back([&piece, &steps, k] { steps[k] = piece(); });
        ++k;
    }
    runJobs(jobs);
    return steps;
}

} // namespace Functions
