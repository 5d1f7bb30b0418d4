#include "core/functions.h"

#include <QCoreApplication>
#include <QDate>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QWaitCondition>
#include <QThreadPool>
#include <QDebug>
#include <QLatin1String>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Moving average kernel: out[j] = (0 + x[j] + x[j + 1] + ... + x[j + W - 1]) / W for
// j in [0, count). Each lane of a vector register carries the sum of one window, so
// consecutive windows are computed side by side while every window keeps its own
// left-to-right order: the bits are those of the scalar loop.

inline void windowMeansScalar(const double *x, qsizetype first, qsizetype count, int span,
                              double *out)
{
    const double divisor = span;
    for (qsizetype j = first; j < count; ++j) {
        double sum = 0.0;
        for (int k = 0; k < span; ++k)
            sum += x[j + k];
        out[j] = sum / divisor;
    }
}

#if defined(__GNUC__)
typedef double Lanes __attribute__((vector_size(32)));
// The same lanes at any double's address (unaligned loads and stores).
typedef double UnalignedLanes __attribute__((vector_size(32), aligned(8), may_alias));
constexpr int LaneCount = 4;

// Vecs vectors of LaneCount windows each are summed at once: enough independent chains
// to hide the latency of the additions.
template<int Vecs>
inline __attribute__((always_inline)) void windowMeansVector(const double *x, qsizetype count,
                                                             int span, double *out)
{
    constexpr int Block = Vecs * LaneCount;
    const double d = span;
    const Lanes divisor = {d, d, d, d};
    const Lanes zero = {0.0, 0.0, 0.0, 0.0};
    qsizetype j = 0;
    for (; j + Block <= count; j += Block) {
        Lanes acc[Vecs];
        for (int v = 0; v < Vecs; ++v)
            acc[v] = zero;
        for (int k = 0; k < span; ++k) {
            const double *p = x + j + k;
            for (int v = 0; v < Vecs; ++v)
                acc[v] += *reinterpret_cast<const UnalignedLanes *>(p + v * LaneCount);
        }
        for (int v = 0; v < Vecs; ++v)
            *reinterpret_cast<UnalignedLanes *>(out + j + v * LaneCount) = acc[v] / divisor;
    }
    windowMeansScalar(x, j, count, span, out);
}

#if defined(__x86_64__) || defined(__i386__)
#define JOL_HAVE_AVX2_PATH 1
__attribute__((target("avx2"))) void windowMeansAvx2(const double *x, qsizetype count, int span,
                                                     double *out)
{
    windowMeansVector<8>(x, count, span, out);
}
#endif

void windowMeansBaseline(const double *x, qsizetype count, int span, double *out)
{
    windowMeansVector<4>(x, count, span, out);
}

void windowMeans(const double *x, qsizetype count, int span, double *out)
{
#if defined(JOL_HAVE_AVX2_PATH)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        windowMeansAvx2(x, count, span, out);
        return;
    }
#endif
    windowMeansBaseline(x, count, span, out);
}
#else
void windowMeans(const double *x, qsizetype count, int span, double *out)
{
    windowMeansScalar(x, 0, count, span, out);
}
#endif

// ---------------------------------------------------------------------------------------
// Moving median: the window is kept sorted as integer keys of the IEEE total order; each
// step replaces the sample that leaves by the one that enters, shifting only the elements
// between their two positions.

inline qint64 orderKey(double value)
{
    qint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits ^ ((bits >> 63) & Q_INT64_C(0x7fffffffffffffff));
}

inline double fromOrderKey(qint64 key)
{
    const qint64 bits = key ^ ((key >> 63) & Q_INT64_C(0x7fffffffffffffff));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// out[i] = value of rank h among x[i] .. x[i + 2h], for i in [0, count).
void windowMedians(const double *x, qsizetype count, int half, double *out)
{
    const int span = 2 * half + 1;
    std::vector<qint64> window(span);
    for (int k = 0; k < span; ++k)
        window[k] = orderKey(x[k]);
    std::sort(window.begin(), window.end());
    qint64 *w = window.data();
    qint64 *const end = w + span;
    out[0] = fromOrderKey(w[half]);

    for (qsizetype i = 1; i < count; ++i) {
        const qint64 leaving = orderKey(x[i - 1]);
        const qint64 entering = orderKey(x[i + 2 * half]);
        if (leaving != entering) {
            // Insertion step: walk from the leaving sample's slot towards the entering
            // sample's place, moving each passed element one slot back.
            qint64 *slot = std::lower_bound(w, end, leaving);
            if (entering > leaving) {
                while (slot + 1 < end && slot[1] < entering) {
                    slot[0] = slot[1];
                    ++slot;
                }
            } else {
                while (slot > w && slot[-1] > entering) {
                    slot[0] = slot[-1];
                    --slot;
                }
            }
            *slot = entering;
        }
        out[i] = fromOrderKey(w[half]);
    }
}

} // namespace

namespace Functions {

SeriesVector movingAverage(const SeriesVector &input, int a)
{
    const qsizetype n = input.size();
    const int half = a / 2;
    if (half < 1 || n <= 2 * half)
        return input;

    const int span = 2 * half + 1;
    const qsizetype means = n - 2 * half;
    SeriesVector output = SeriesVector::toWrite(n);
    double *out = output.data();
    windowMeans(input.constData(), means, span, out + half);
    std::fill(out, out + half, out[half]);
    std::fill(out + half + means, out + n, out[half + means - 1]);
    return output;
}

SeriesVector movingMedian(const SeriesVector &input, int a)
{
    const qsizetype n = input.size();
    const int half = a / 2;
    if (half < 1 || n <= 2 * half)
        return input;

    const qsizetype medians = n - 2 * half;
    SeriesVector output = SeriesVector::toWrite(n);
    double *out = output.data();
    windowMedians(input.constData(), medians, half, out);
    std::fill(out + medians, out + n, out[medians - 1]);
    return output;
}

void divideBy(SeriesVector &values, double divisor)
{
    double *data = values.data();
    const int n = values.size();
    for (int i = 0; i < n; ++i)
        data[i] /= divisor;
}

qint64 makeTime(quint16 year, quint8 month, quint8 day, quint8 hour, quint8 minute, quint8 second)
{
    std::tm calendar{};
    calendar.tm_sec = second;
    calendar.tm_min = minute;
    calendar.tm_hour = hour;
    calendar.tm_mday = day;
    calendar.tm_mon = int(month) - 1;
    calendar.tm_year = int(year) - 1900;
    calendar.tm_wday = 0;
    calendar.tm_yday = 0;
    calendar.tm_isdst = 0;
    return qint64(std::mktime(&calendar));
}

double parseFirmwareVersion(const char *text)
{
    QString rest = QString::fromUtf8(text);
    rest.remove(QLatin1String("JOL"), Qt::CaseInsensitive);
    rest.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    bool ok = false;
    const double version = rest.toDouble(&ok);
    return ok ? version : 0.0;
}

QString formatDate(int year, int month, int day)
{
    if (year < 100)
        year += 2000;
    const QDate date(year, month, day);
    if (!date.isValid())
        return QString();
    return QLocale::system().toString(date, QStringLiteral("dd MMMM yyyy"));
}

QString formatTimeUtc(int hour, int minute, int second, int millisecond)
{
    const QTime time(hour, minute, second, millisecond);
    return time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" (UTC)");
}

int proChannelCount(const QString &model)
{
    if (model == QLatin1String("KORVEN-V3-PRO-3CONN"))
        return 3;
    if (model == QLatin1String("KORVEN-V3-PRO-5CONN"))
        return 5;
    if (model == QLatin1String("KORVEN-V3-PRO-8CONN"))
        return 8;
    return 0;
}

int hexToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok) {
        qWarning() << "Error while transforming String Hex to Int :" << text;
        return 0;
    }
    return value;
}

QString toHex4(const int &value)
{
    return QStringLiteral("0x%1").arg(qint64(value), 4, 16, QLatin1Char('0'));
}

void runNow(const Prepared &prepared)
{
    if (!prepared)
        return;
    if (const TakeOver step = prepared())
        step();
}

void runInBackground(QObject *receiver, Prepared prepared)
{
    if (!prepared)
        return;
    // The step is queued to the application object, which outlives any task, and finds out
    // there, on the GUI thread, whether its receiver still is.
    const QPointer<QObject> target(receiver);
    QThreadPool::globalInstance()->start([target, prepared = std::move(prepared)] {
        QThreadPool *const pool = QThreadPool::globalInstance();
        pool->releaseThread();
        TakeOver step = prepared();
        pool->reserveThread();
        QObject *const application = QCoreApplication::instance();
        if (!step || !application)
            return;
        QMetaObject::invokeMethod(
            application,
            [target, step = std::move(step)] {
                if (target)
                    step();
            },
            Qt::QueuedConnection);
    });
}

namespace {
// What the caller of runJobs shares with its helpers. A helper queued behind other tasks may
// start after the caller has returned: it then finds the call closed and leaves at once.
struct JobsCall
{
    const Jobs *jobs = nullptr;
    std::atomic<size_t> next{0};
    QMutex mutex;
    QWaitCondition idle;
    int working = 0;
    bool closed = false;

    void work()
    {
        for (size_t k = next++; k < jobs->size(); k = next++)
            (*jobs)[k]();
    }
    // A helper's turn: jobs only while the caller has not closed the call.
    void help()
    {
        {
            QMutexLocker lock(&mutex);
            if (closed)
                return;
            ++working;
        }
        work();
        QMutexLocker lock(&mutex);
        if (--working == 0)
            idle.wakeAll();
    }
    // The caller's end: no helper starts a job any more, and those at work finish theirs.
    void close()
    {
        QMutexLocker lock(&mutex);
        closed = true;
        while (working > 0)
            idle.wait(&mutex);
    }
};
} // namespace

namespace {
// Queued after every task of the default priority (0).
constexpr int BackgroundPriority = -1;

void runJobsIn(const Jobs &jobs, bool parallel, int threads, const std::function<void()> &callerFirst,
               bool background)
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    auto call = std::make_shared<JobsCall>();
    call->jobs = &jobs;
    // Helpers are queued on the pool and join whenever a thread frees up, also once the caller
    // is already at work; the caller waits only for helpers that have begun a job, never for
    // one still queued behind others (the pool may be full of tasks that wait for this thread).
    if (parallel) {
        // The caller starts with its own work: one more helper takes its place meanwhile.
        const size_t firstHelper = callerFirst ? 0 : 1;
        int most = threads > 0 ? threads - 1 : pool->maxThreadCount();
        if (background)
            most = std::min(most, pool->maxThreadCount() - 1);
        const int priority = background ? BackgroundPriority : 0;
        int helpers = 0;
        for (size_t k = firstHelper; k < jobs.size() && helpers < most; ++k) {
            pool->start([call] { call->help(); }, priority);
            ++helpers;
        }
    }
    if (callerFirst)
        callerFirst();
    call->work();
    call->close();
}
} // namespace

void runJobs(const Jobs &jobs, bool parallel, int threads, const std::function<void()> &callerFirst)
{
    runJobsIn(jobs, parallel, threads, callerFirst, false);
}

void runBackgroundJobs(const Jobs &jobs, int threads)
{
    runJobsIn(jobs, true, threads, {}, true);
}

int windowRow(int rows, double from, double to, double x)
{
    const double first = rows * from;
    const double row = first + x * (rows * to - first);
    if (std::isnan(row))
        return 0;
    if (row >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (row <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(row);
}

} // namespace Functions
