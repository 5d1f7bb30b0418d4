#include "channels/fastfouriertransform.h"

#include <QSignalBlocker>

#include "core/functions.h"
#include "core/datafields.h"
#include "channels/suspensiondata.h"
#include "core/globalconstants.h"
#include "core/relativerange.h"
#include "runfile/headerdatamanager.h"
#include "channels/runchannels.h"
#include "core/seriesallocator.h"
#include "runfile/runheader.h"

#include <QThreadPool>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {
// FFTW's planner keeps global state: plans are made and destroyed one at a time, whichever
// thread asks. Executing distinct plans needs no lock.
QMutex &plannerLock()
{
    static QMutex mutex;
    return mutex;
}

constexpr int MinimumSamples = 4;
// Transforms computed at once off the GUI thread.
constexpr int BackgroundTransforms = 2;

// The parts of a stage of the transforms: those computed off the GUI thread (a flight) share
// the global pool as background work. The first spectra of a long run take every thread they
// get for a good part of a second (fresh memory touched, windows, transforms): their helpers
// queue behind the figures of a selection made meanwhile and leave them a thread, and the
// flight's own thread is not counted by the pool while it runs (computeInBackground).
void runStage(bool background, const Functions::Jobs &jobs, int threads = 0)
{
    if (background)
        Functions::runBackgroundJobs(jobs, threads);
    else
        Functions::runJobs(jobs, true, threads);
}

// Samples windowed between two looks at the stop request: a stop waits at most for one
// such stretch (or for the transform proper).
constexpr int WindowStretch = 1 << 16;

// Fresh memory costs a page fault per page on first touch, on some machines as much as the
// transform itself: buffers made ready ahead have their pages touched in stretches of this
// many bytes, on whichever pool threads are free. The series allocator has asked for large
// pages for them already.
constexpr size_t PageBytes = 4096;
constexpr size_t TouchStretch = size_t(1) << 22;

void touchPages(Functions::Jobs &jobs, void *data, size_t bytes, const std::atomic<bool> *stopped)
{
    char *const base = static_cast<char *>(data);
    if (!base)
        return;
    for (size_t from = 0; from < bytes; from += TouchStretch) {
        const size_t to = std::min(bytes, from + TouchStretch);
        jobs.emplace_back([base, from, to, stopped] {
            if (stopped && stopped->load(std::memory_order_relaxed))
                return;
            for (size_t b = from; b < to; b += PageBytes)
                base[b] = 0;
        });
    }
}

// Frequencies from..to - 1 of the bins of a transform of n samples.
void fillFrequencies(double *axis, int from, int to, int n, double samplingRate)
{
    for (int k = from; k < to; ++k)
        axis[k] = (double(k) * samplingRate) / double(n);
}

bool sameBits(const SeriesVector &a, const SeriesVector &b)
{
    return a.size() == b.size()
           && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0);
}

// Set by tests while no transform runs; each flight copies it as it starts.
struct HookSlot
{
    QMutex mutex;
    FastFourierTransform::InFlightHook hook;
};

HookSlot &inFlightHook()
{
    static HookSlot slot;
    return slot;
}

// A transform's two buffers, from the series allocator: a whole-run transform's are tens of
// megabytes, which go back to the system (or to the next run's series) whole. Their alignment
// is the same for every length, so a plan made on one pair runs on any other. A batch hands
// them from one transform to the next of the same length: memory fresh from the system costs
// about as much to touch as the transform takes.
class TransformBuffers
{
public:
    explicit TransformBuffers(int n)
        : m_n(n)
        , m_in(size_t(n) * sizeof(double))
        , m_out(size_t(n / 2 + 1) * sizeof(fftw_complex))
    {
    }
    int length() const { return m_n; }
    bool allocated() const { return !m_in.isNull() && !m_out.isNull(); }
    double *in() const { return m_in.as<double>(); }
    fftw_complex *out() const { return m_out.as<fftw_complex>(); }

private:
    int m_n;
    SeriesAllocator::OwnBlock m_in;
    SeriesAllocator::OwnBlock m_out;
};

// A plan of FFTW's for one length, destroyed under the planner's lock once nobody holds it.
class TransformPlan
{
public:
    TransformPlan(int n, fftw_plan plan)
        : m_n(n)
        , m_plan(plan)
    {
    }
    ~TransformPlan()
    {
        QMutexLocker lock(&plannerLock());
        fftw_destroy_plan(m_plan);
    }
    TransformPlan(const TransformPlan &) = delete;
    TransformPlan &operator=(const TransformPlan &) = delete;

    int length() const { return m_n; }
    fftw_plan get() const { return m_plan; }

private:
    const int m_n;
    const fftw_plan m_plan;
};

// The plans of the lengths transformed last, kept for the next transforms of those lengths: the
// planner computes the twiddle factors of a long transform, which costs several times the
// transform itself, and lets them go with the last plan that uses them. A plan holds about
// a double per sample; the least recently used go beyond a few lengths or samples.
class PlanCache
{
public:
    // Never destroyed: a pool thread may still be planning as the program ends.
    static PlanCache &instance()
    {
        static PlanCache *const cache = new PlanCache;
        return *cache;
    }

    // The kept plan of that length, or one made now (null when FFTW could not make it). Plans
    // are made one at a time: a caller asking for a length in the making gets that plan.
    std::shared_ptr<const TransformPlan> plan(int n)
    {
        if (std::shared_ptr<const TransformPlan> kept = find(n))
            return kept;
        // Let go of after both locks (a plan's end takes the planner's lock).
        std::vector<std::shared_ptr<const TransformPlan>> evicted;
        std::shared_ptr<const TransformPlan> made;
        {
            QMutexLocker planner(&plannerLock());
            if (std::shared_ptr<const TransformPlan> kept = find(n))
                return kept;
            // Scratch of the transforms' own alignment (the planner does not write it).
            const TransformBuffers scratch(n);
            const fftw_plan plan =
                scratch.allocated() ? fftw_plan_dft_r2c_1d(n, scratch.in(), scratch.out(), FFTW_ESTIMATE) : nullptr;
            if (!plan)
                return nullptr;
            made = std::make_shared<const TransformPlan>(n, plan);
            QMutexLocker lock(&m_mutex);
            m_plans.push_back(made);
            const auto keptSamples = [this] {
                qint64 samples = 0;
                for (const auto &kept : m_plans)
                    samples += kept->length();
                return samples;
            };
            while (m_plans.size() > 1 && (m_plans.size() > KeptLengths || keptSamples() > KeptSamples)) {
                evicted.push_back(std::move(m_plans.front()));
                m_plans.erase(m_plans.begin());
            }
        }
        return made;
    }

    // True when a plan of that length is kept.
    bool holds(int n)
    {
        QMutexLocker lock(&m_mutex);
        return std::any_of(m_plans.cbegin(), m_plans.cend(),
                           [n](const std::shared_ptr<const TransformPlan> &plan) { return plan->length() == n; });
    }

    // Makes the plans of those lengths not kept yet on a pool thread, unless such work is under
    // way already (a later call asks again).
    void planAhead(const QVector<int> &lengths)
    {
        QVector<int> missing;
        for (const int n : lengths) {
            if (n >= MinimumSamples && !missing.contains(n) && !holds(n))
                missing.append(n);
        }
        if (missing.isEmpty() || m_planningAhead.exchange(true))
            return;
        QThreadPool::globalInstance()->start([this, missing] {
            for (const int n : missing)
                plan(n);
            m_planningAhead.store(false);
        });
    }

private:
    static constexpr size_t KeptLengths = 3;
    // About two hour-long runs at 1000 Hz: the newest plan stays whatever its length.
    static constexpr qint64 KeptSamples = qint64(1) << 23;

    PlanCache() = default;

    // Moves a kept plan to the most recently used end.
    std::shared_ptr<const TransformPlan> find(int n)
    {
        QMutexLocker lock(&m_mutex);
        for (size_t k = 0; k < m_plans.size(); ++k) {
            if (m_plans[k]->length() == n) {
                std::shared_ptr<const TransformPlan> plan = m_plans[k];
                m_plans.erase(m_plans.begin() + std::ptrdiff_t(k));
                m_plans.push_back(plan);
                return plan;
            }
        }
        return nullptr;
    }

    QMutex m_mutex;
    // Least recently used first.
    std::vector<std::shared_ptr<const TransformPlan>> m_plans;
    std::atomic<bool> m_planningAhead{false};
};

// What the transforms of one length share, made once for all of them: the plan (kept across
// batches by the plan cache) and the Hann window with its sum (in the series allocator's
// memory: a whole run's window is as long as its series). The plan is made on scratch arrays
// of the alignment every transform's own buffers have, and executed on those buffers
// (thread-safe).
class TransformShape
{
public:
    explicit TransformShape(int n)
        : m_n(n)
        , m_bins(n / 2 + 1)
        , m_window(size_t(n) * sizeof(double))
    {
    }
    TransformShape(const TransformShape &) = delete;
    TransformShape &operator=(const TransformShape &) = delete;

    int length() const { return m_n; }
    int bins() const { return m_bins; }
    // The plan needs no samples.
    void plan()
    {
        if (!m_window.isNull())
            m_plan = PlanCache::instance().plan(m_n);
    }
    // Window values from..to - 1; parts may be filled at once on several threads.
    void fillWindow(int from, int to)
    {
        const double last = double(m_n - 1);
        double *w = m_window.as<double>();
        for (int i = from; i < to; ++i)
            w[i] = 0.5 * (1.0 - std::cos(6.283185307179586 * double(i) / last));
    }
    // Once the whole window is filled: its sum, added in index order.
    void sumWindow()
    {
        const double *w = m_window.as<double>();
        double sum = 0.0;
        for (int i = 0; i < m_n; ++i)
            sum += w[i];
        m_windowSum = sum;
    }
    bool ready() const { return m_plan != nullptr; }
    fftw_plan fftwPlan() const { return m_plan->get(); }
    const double *window() const { return m_window.as<double>(); }
    double windowSum() const { return m_windowSum; }

private:
    const int m_n;
    const int m_bins;
    SeriesAllocator::OwnBlock m_window;
    std::shared_ptr<const TransformPlan> m_plan;
    double m_windowSum = 0.0;
};

// The shapes of a set of lengths, planned and windowed together: the plans one after the other
// (the planner takes one at a time) beside the windows' parts and the `alongside` jobs on the
// free pool threads. A stop, when given, ends the windows early; the transforms then give
// nothing anyway.
class TransformShapes
{
public:
    TransformShapes(const QVector<int> &lengths, const std::atomic<bool> *stopped, Functions::Jobs alongside = {},
                    bool background = false)
    {
        for (const int n : lengths) {
            if (n >= MinimumSamples && !shapeOf(n))
                m_shapes.push_back(std::make_unique<TransformShape>(n));
        }
        Functions::Jobs jobs;
        for (const auto &shape : m_shapes) {
            TransformShape *s = shape.get();
            jobs.emplace_back([s] { s->plan(); });
        }
        for (auto &job : alongside)
            jobs.push_back(std::move(job));
        for (const auto &shape : m_shapes) {
            TransformShape *s = shape.get();
            if (!s->window())
                continue;
            for (int from = 0; from < s->length(); from += WindowStretch) {
                const int to = std::min(s->length(), from + WindowStretch);
                jobs.emplace_back([s, from, to, stopped] {
                    if (!stopped || !stopped->load(std::memory_order_relaxed))
                        s->fillWindow(from, to);
                });
            }
        }
        runStage(background, jobs);
        // A stopped batch's windows may be partly filled: nobody reads them.
        if (stopped && stopped->load(std::memory_order_relaxed))
            return;
        for (const auto &shape : m_shapes) {
            if (shape->ready())
                shape->sumWindow();
        }
    }
    // Null below the minimum length or when its plan or window could not be had.
    const TransformShape *find(int n) const
    {
        const TransformShape *shape = shapeOf(n);
        return shape && shape->ready() ? shape : nullptr;
    }

private:
    TransformShape *shapeOf(int n) const
    {
        for (const auto &shape : m_shapes) {
            if (shape->length() == n)
                return shape.get();
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<TransformShape>> m_shapes;
};

// The buffers of a batch: as many sets as transforms run at once, freed with the batch.
class BufferShelf
{
public:
    BufferShelf() = default;
    BufferShelf(const BufferShelf &) = delete;
    BufferShelf &operator=(const BufferShelf &) = delete;

    // Makes `sets` sets of n samples ready, their pages touched by the jobs appended to `jobs`.
    void stock(int n, int sets, Functions::Jobs &jobs, const std::atomic<bool> *stopped)
    {
        const int bins = n / 2 + 1;
        for (int k = 0; k < sets; ++k) {
            m_all.push_back(std::make_unique<TransformBuffers>(n));
            TransformBuffers *buffers = m_all.back().get();
            if (!buffers->allocated())
                continue;
            m_free.push_back(buffers);
            touchPages(jobs, buffers->in(), size_t(n) * sizeof(double), stopped);
            touchPages(jobs, buffers->out(), size_t(bins) * sizeof(fftw_complex), stopped);
        }
    }
    // A free set of that length, or a new one (not allocated() when it could not be had).
    TransformBuffers *take(const TransformShape &shape)
    {
        {
            QMutexLocker lock(&m_mutex);
            for (size_t k = 0; k < m_free.size(); ++k) {
                if (m_free[k]->length() == shape.length()) {
                    TransformBuffers *buffers = m_free[k];
                    m_free.erase(m_free.begin() + std::ptrdiff_t(k));
                    return buffers;
                }
            }
        }
        auto buffers = std::make_unique<TransformBuffers>(shape.length());
        TransformBuffers *taken = buffers.get();
        QMutexLocker lock(&m_mutex);
        m_all.push_back(std::move(buffers));
        return taken;
    }
    void putBack(TransformBuffers *buffers)
    {
        QMutexLocker lock(&m_mutex);
        m_free.push_back(buffers);
    }

private:
    QMutex m_mutex;
    std::vector<std::unique_ptr<TransformBuffers>> m_all;
    std::vector<TransformBuffers *> m_free;
};

// One amplitude spectrum in its stages, on buffers taken from the shelf until it ends: the
// window over the samples, the transform and the amplitudes. `stopped`, when given, is asked
// between the stages and while the samples are windowed: a stopped transform gives an empty
// spectrum.
class Transform
{
public:
    Transform(const TransformShape &shape, BufferShelf &shelf, const std::atomic<bool> *stopped)
        : m_shape(shape)
        , m_shelf(shelf)
        , m_stopped(stopped)
        , m_buffers(shelf.take(shape))
    {
    }
    ~Transform() { m_shelf.putBack(m_buffers); }
    Transform(const Transform &) = delete;
    Transform &operator=(const Transform &) = delete;

    bool allocated() const { return m_buffers->allocated(); }

    // The samples times the window. They are not read once it returns.
    void window(const double *samples)
    {
        const int n = m_shape.length();
        const double *w = m_shape.window();
        double *in = m_buffers->in();
        for (int i = 0; i < n && !stop();) {
            for (const int end = std::min(n, i + WindowStretch); i < end; ++i)
                in[i] = w[i] * samples[i];
        }
    }

    // Written into `spectrum` when it has the size of the spectrum already.
    FastFourierTransform::Series amplitudes(FastFourierTransform::Series spectrum = {})
    {
        if (!allocated() || stop())
            return {};
        fftw_execute_dft_r2c(m_shape.fftwPlan(), m_buffers->in(), m_buffers->out());
        if (stop())
            return {};
        const int bins = m_shape.bins();
        const double windowSum = m_shape.windowSum();
        const fftw_complex *out = m_buffers->out();
        if (spectrum.size() != bins)
            spectrum = SeriesVector::toWrite(bins);
        double *value = spectrum.data();
        for (int k = 0; k < bins; ++k) {
            const double re = out[k][0];
            const double im = out[k][1];
            value[k] = std::sqrt(re * re + im * im) / windowSum;
        }
        return spectrum;
    }

private:
    bool stop() const { return m_stopped && m_stopped->load(std::memory_order_relaxed); }

    const TransformShape &m_shape;
    BufferShelf &m_shelf;
    const std::atomic<bool> *const m_stopped;
    TransformBuffers *const m_buffers;
};
// The frequency axes of spectra of the given lengths, filled in stretches on the free pool
// threads; those not begun when `stopped` is set are left out.
QHash<int, SeriesVector> frequencyAxes(const QVector<int> &lengths, double samplingRate, bool background,
                                 const std::atomic<bool> *stopped)
{
    QHash<int, SeriesVector> axes;
    Functions::Jobs axisJobs;
    for (const int n : qAsConst(lengths)) {
        if (stopped && stopped->load(std::memory_order_relaxed))
            break;
        const int bins = n / 2 + 1;
        SeriesVector axis = SeriesVector::toWrite(bins);
        if (axis.size() != bins)
            continue;
        double *const values = axis.data();
        const double rate = samplingRate;
        for (int from = 0; from < bins; from += WindowStretch) {
            const int to = std::min(bins, from + WindowStretch);
            axisJobs.emplace_back([values, from, to, n, rate] { fillFrequencies(values, from, to, n, rate); });
        }
        axes.insert(n, axis);
    }
    runStage(background, axisJobs);
    return axes;
}

} // namespace

// A batch computed off the GUI thread. The GUI thread stops it: a job that has not taken its
// input yet never will, and one that holds it lets go at its next look at the request (after
// each windowed stretch), which the stop waits for. A stopped job's scratch buffers go when
// the stage it is in ends.
struct FastFourierTransform::Flight
{
    Batch batch;
    std::atomic<bool> stopped{false};
    QMutex mutex;
    // A stop was requested or a job let go of its input.
    QWaitCondition changed;
    // Jobs holding their input.
    int holding = 0;

    // False, and nothing taken, once stopped.
    bool take(Job &job, Series &input)
    {
        QMutexLocker lock(&mutex);
        if (stopped)
            return false;
        input = std::exchange(job.input, Series());
        ++holding;
        return true;
    }
    void letGo(Series &input)
    {
        input = Series();
        QMutexLocker lock(&mutex);
        --holding;
        changed.wakeAll();
    }
    // Returns once no job holds its input.
    void stop()
    {
        QVector<Series> untaken; // released after the lock
        QMutexLocker lock(&mutex);
        stopped = true;
        changed.wakeAll();
        Job *const jobs = batch.jobs.data();
        for (int k = 0; k < batch.jobs.size(); ++k)
            untaken.append(std::exchange(jobs[k].input, Series()));
        while (holding > 0)
            changed.wait(&mutex);
    }
    void untilStopped()
    {
        QMutexLocker lock(&mutex);
        while (!stopped)
            changed.wait(&mutex);
    }
};

FastFourierTransform::FastFourierTransform(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
}

FastFourierTransform::~FastFourierTransform()
{
    // Nothing is told of a change while the object goes.
    const QSignalBlocker quiet(this);
    stopFlights();
}

void FastFourierTransform::setInFlightHook(InFlightHook hook)
{
    HookSlot &slot = inFlightHook();
    QMutexLocker lock(&slot.mutex);
    slot.hook = std::move(hook);
}

bool FastFourierTransform::planKept(int n)
{
    return PlanCache::instance().holds(n);
}

FastFourierTransform::Series FastFourierTransform::amplitudeSpectrum(const double *samples, int n)
{
    if (n < MinimumSamples || !samples)
        return {};
    const TransformShapes shapes({n}, nullptr);
    const TransformShape *shape = shapes.find(n);
    if (!shape)
        return {};
    BufferShelf shelf;
    Transform transform(*shape, shelf, nullptr);
    if (!transform.allocated())
        return {};
    transform.window(samples);
    return transform.amplitudes();
}

FastFourierTransform::Series FastFourierTransform::frequencyAxis(int n, double samplingRate)
{
    if (n < MinimumSamples)
        return {};
    const int bins = n / 2 + 1;
    Series axis = SeriesVector::toWrite(bins);
    if (axis.size() == bins)
        fillFrequencies(axis.data(), 0, bins, n, samplingRate);
    return axis;
}

std::array<int, 3> FastFourierTransform::inputColumns(int travelType, int travelUnit)
{
    const bool atSensor = travelType == SuspensionTravel_NS::Suspension;
    int travel = atSensor ? DataFields::Suspension1 : DataFields::Suspension1_Wheel;
    if (travelUnit == SuspensionTravel_NS::Millim)
        travel = atSensor ? DataFields::Suspension1_mm : DataFields::Suspension1_Wheel_mm;
    const int velocity = atSensor ? DataFields::SuspensionVelocity1 : DataFields::SuspensionVelocity1_Wheel;
    const int acceleration = atSensor ? DataFields::SuspensionAcceleration1 : DataFields::SuspensionAcceleration1_Wheel;
    return {travel, velocity, acceleration};
}

std::array<SeriesRef, 3> FastFourierTransform::inputSeries(const SuspensionSeries &suspension, int travelType,
                                                           int travelUnit, int i)
{
    const size_t k = size_t(i);
    const bool atSensor = travelType == SuspensionTravel_NS::Suspension;
    const bool mm = travelUnit == SuspensionTravel_NS::Millim;
    const SeriesRef travel = atSensor ? (mm ? SeriesRef(suspension.travelMm[k]) : SeriesRef(suspension.travelPercent[k]))
                                      : (mm ? SeriesRef(suspension.wheelMm[k]) : SeriesRef(suspension.wheelPercent[k]));
    return {travel, atSensor ? suspension.velocity[k] : suspension.wheelVelocity[k],
            atSensor ? suspension.acceleration[k] : suspension.wheelAcceleration[k]};
}

void FastFourierTransform::updateFastFourierTransform(const RunChoices &choices)
{
    // Nobody showing the spectra, nothing is copied: a refresh only tells kept spectra whose
    // input changed, which an unchanged source shows at once. A copy no kept spectrum reads
    // any more goes then.
    const bool shown = wanted();
    refresh(gatherInputs(shown, choices));
    if (!shown)
        dropCopies(true);
}

void FastFourierTransform::dropCopies(bool unusedOnly) const
{
    for (size_t k = 0; k < m_copies.size(); ++k) {
        if (unusedOnly && !m_copies[k].isDetached())
            continue;
        m_copies[k] = Series();
        m_copiedFrom[k] = StoredSeries();
    }
}

FastFourierTransform::Inputs FastFourierTransform::runInputs(const RunChoices &choices) const
{
    return gatherInputs(true, choices);
}

FastFourierTransform::Inputs FastFourierTransform::gatherInputs(bool copy, const RunChoices &choices) const
{
    Inputs inputs;
    inputs.suspCount = 0;
    const SuspensionSeries *suspension = m_runData ? m_runData->suspensionData() : nullptr;
    if (!suspension)
        return inputs;
    inputs.suspCount = m_runData->header()->suspCount();
    const int travelType = choices.travelType;
    const int travelUnit = choices.travelUnit;
    inputs.syncSelection = choices.spectraFollowSelection;
    inputs.from = choices.selectionFrom;
    inputs.to = choices.selectionTo;
    inputs.samplingRate = m_runData->header()->facts().samplingRate;

    // The suspension channel's own series. The transforms read doubles: a series held in
    // another form (travel in mm, read from the percentages) is copied once and the copy kept
    // while its source is unchanged, so the kept spectra still recognise it. Without `copy` a
    // changed source gives no input: its kept spectrum, of other samples, goes.
    const auto input = [&](const SeriesRef &series, size_t k) -> const Series * {
        if (series.isNull() || series.series()) {
            m_copies[k] = Series();
            m_copiedFrom[k] = StoredSeries();
            return series.series();
        }
        const StoredSeries held = series.shared();
        if (!m_copiedFrom[k].isSharedWith(held)) {
            m_copies[k] = Series();
            m_copiedFrom[k] = StoredSeries();
            if (!copy)
                return nullptr;
            m_copies[k] = held.toSeries();
            m_copiedFrom[k] = held;
        }
        return &m_copies[k];
    };
    for (int i = 0; i < 4; ++i) {
        const std::array<SeriesRef, 3> series = inputSeries(*suspension, travelType, travelUnit, i);
        inputs.travel[size_t(i)] = input(series[0], size_t(i));
        inputs.velocity[size_t(i)] = input(series[1], size_t(4 + i));
        inputs.acceleration[size_t(i)] = input(series[2], size_t(8 + i));
    }
    return inputs;
}

void FastFourierTransform::refresh(const Inputs &inputs)
{
    const int shown = wantedSpectra();
    // A spectrum nobody shows whose input changed is let go rather than recomputed, and its
    // input with it. One that is still current stays for the next viewer.
    forEachInput(inputs, [this, shown](Kind kind, int i, const Series &input, RelativeRange range, double rate) {
        if (shown & spectrumBit(kind, i))
            return;
        Source &kept = m_source[kind][i];
        if (kept.valid && unchanged(kept, input, range.start, range.end, rate))
            return;
        if (kept.valid || !m_spectrum[kind][i].isEmpty() || !m_axis[kind][i].isEmpty())
            ++m_revision;
        kept = Source();
        m_spectrum[kind][i] = Series();
        m_axis[kind][i] = Series();
    });
    if (shown != 0) {
        computeInBackground(inputs, shown);
        return;
    }
    // The whole-run spectra's plans are made meanwhile, off the GUI thread: the first viewer then
    // waits for the transforms alone. A selection's lengths change with every drag: those are
    // planned when shown.
    if (inputs.syncSelection)
        return;
    QVector<int> lengths;
    forEachInput(inputs, [&lengths](Kind, int, const Series &, RelativeRange range, double) {
        lengths.append(int(range.end - range.start));
    });
    PlanCache::instance().planAhead(lengths);
}

void FastFourierTransform::setWanted(QObject *viewer, bool wanted, int spectra)
{
    if (!viewer)
        return;
    const auto known = m_viewers.find(viewer);
    if (!wanted) {
        if (known != m_viewers.end()) {
            disconnect(known->destroyed);
            m_viewers.erase(known);
        }
        return;
    }
    spectra &= AllSpectra;
    const int before = wantedSpectra();
    if (known != m_viewers.end()) {
        if (known->spectra == spectra)
            return;
        known->spectra = spectra;
    } else {
        m_viewers.insert(viewer, {connect(viewer, &QObject::destroyed, this, [this, viewer] { m_viewers.remove(viewer); }),
                                  spectra});
    }
    if ((wantedSpectra() & ~before) != 0)
        updateFastFourierTransform(m_runData ? m_runData->choices() : RunChoices());
}

int FastFourierTransform::wantedSpectra() const
{
    int spectra = 0;
    for (const Viewer &viewer : m_viewers)
        spectra |= viewer.spectra;
    for (int kind = Travel; kind <= Acceleration; ++kind) {
        if (spectra & (0xF << (4 * kind)))
            spectra |= spectrumBit(Kind(kind), 0);
    }
    return spectra;
}

template<typename Visit>
void FastFourierTransform::forEachInput(const Inputs &inputs, Visit visit)
{
    const int count = std::min(inputs.suspCount, 4);
    static const Series none;
    for (int i = 0; i < count; ++i) {
        const std::array<const Series *, 3> sources = {inputs.travel[i], inputs.velocity[i], inputs.acceleration[i]};
        for (int kind = Travel; kind <= Acceleration; ++kind) {
            const Series &input = sources[kind] ? *sources[kind] : none;
            const RelativeRange range = inputs.syncSelection ? RelativeRange::of(input.size(), inputs.from, inputs.to)
                                                             : RelativeRange{0, input.size()};
            visit(Kind(kind), i, input, range, inputs.samplingRate);
        }
    }
}

bool FastFourierTransform::unchanged(Source &kept, const Series &input, long long start, long long end,
                                     double samplingRate)
{
    if (kept.start != start || kept.end != end || kept.samplingRate != samplingRate
        || !(kept.input.isSharedWith(input) || sameBits(kept.input, input)))
        return false;
    kept.input = input; // share the current data, so the older copy is released
    return true;
}

FastFourierTransform::Batch FastFourierTransform::prepare(const Inputs &inputs, int spectra)
{
    Batch batch;
    if (inputs.suspCount < 1)
        return batch;
    batch.number = ++m_batches;
    batch.samplingRate = inputs.samplingRate;
    forEachInput(inputs, [this, &batch, spectra](Kind kind, int i, const Series &input, RelativeRange range, double rate) {
        if (!(spectra & spectrumBit(kind, i)))
            return;
        Source &kept = m_source[kind][i];
        if (kept.valid && unchanged(kept, input, range.start, range.end, rate))
            return;
        kept.valid = true;
        kept.input = input;
        kept.start = range.start;
        kept.end = range.end;
        kept.samplingRate = rate;
        kept.batch = batch.number;
        m_spectrum[kind][i].clear();
        m_axis[kind][i].clear();
        ++m_revision;
        batch.jobs.append({kind, i, input, range.start, range.end});
    });
    // An axis that a kept spectrum has already is shared rather than made again.
    for (const Job &job : qAsConst(batch.jobs)) {
        const int n = int(job.end - job.start);
        if (n < MinimumSamples || batch.axisLengths.contains(n))
            continue;
        bool kept = false;
        for (int kind = Travel; kind <= Acceleration && !kept; ++kind) {
            for (int i = 0; i < 4 && !kept; ++i) {
                const Source &other = m_source[kind][i];
                kept = !m_axis[kind][i].isEmpty() && other.end - other.start == n
                       && other.samplingRate == batch.samplingRate;
            }
        }
        if (!kept)
            batch.axisLengths.append(n);
    }
    return batch;
}

FastFourierTransform::Computed FastFourierTransform::compute(Batch &batch, int threads, Flight *flight)
{
    // Up to twelve independent transforms; each writes only its own slot. They run here and
    // on the pool threads that are free: never queued behind tasks that may wait for this one.
    Computed computed;
    QVector<Series> &spectra = computed.spectra;
    spectra.resize(batch.jobs.size());
    InFlightHook hook;
    if (flight) {
        HookSlot &slot = inFlightHook();
        QMutexLocker lock(&slot.mutex);
        hook = slot.hook;
    }
    const std::atomic<bool> *stopped = flight ? &flight->stopped : nullptr;
    // Detached here, once: the jobs write their own elements only.
    Job *const batchJobs = batch.jobs.data();
    Series *const results = spectra.data();
    // The spectra of a run mostly share one length: its plan and window are made once. While
    // the planner works, the free pool threads touch the memory the transforms will write: the
    // spectra's, and with a limit on the transforms at once, as many sets of buffers.
    QVector<int> lengths;
    for (const Job &job : qAsConst(batch.jobs))
        lengths.append(int(job.end - job.start));
    Functions::Jobs alongside;
    auto shelf = std::make_unique<BufferShelf>();
    if (threads > 0) {
        QHash<int, int> counts;
        for (const int n : qAsConst(lengths)) {
            if (n >= MinimumSamples)
                ++counts[n];
        }
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            shelf->stock(count.key(), std::min(count.value(), threads), alongside, stopped);
    }
    for (int k = 0; k < batch.jobs.size(); ++k) {
        const int n = lengths[k];
        if (n < MinimumSamples)
            continue;
        results[k] = SeriesVector::toWrite(n / 2 + 1);
        touchPages(alongside, results[k].data(), size_t(results[k].size()) * sizeof(double), stopped);
    }
    // A flight's helpers leave the global pool to the work a user waits for.
    const bool background = flight != nullptr;
    auto shapes = std::make_unique<const TransformShapes>(lengths, stopped, std::move(alongside), background);
    Functions::Jobs jobs;
    for (int k = 0; k < batch.jobs.size(); ++k) {
        jobs.emplace_back([batchJobs, results, k, flight, stopped, &hook, shapes = shapes.get(), shelf = shelf.get()] {
            Job &job = batchJobs[k];
            const TransformShape *shape = shapes->find(int(job.end - job.start));
            std::unique_ptr<Transform> transform;
            if (shape)
                transform = std::make_unique<Transform>(*shape, *shelf, stopped);
            // The job holds its input only while it windows it (or until it is stopped): a run
            // closed meanwhile is not held by it.
            Series input;
            if (!flight)
                input = std::exchange(job.input, Series());
            else if (!flight->take(job, input)) {
                results[k] = Series();
                return;
            }
            if (hook)
                hook([flight] { flight->untilStopped(); });
            if (transform && transform->allocated())
                transform->window(input.constData() + job.start);
            if (flight)
                flight->letGo(input);
            input = Series();
            Series spectrum = transform ? transform->amplitudes(std::exchange(results[k], Series())) : Series();
            // Its buffers go to the next transform.
            transform.reset();
            if (job.kind == Travel) {
                // The lowest bins hold the mean travel, not motion.
                for (int b = 0; b < 3 && b < spectrum.size(); ++b)
                    spectrum[b] = 0.0;
            }
            results[k] = spectrum;
        });
    }
    runStage(background, jobs, threads);
    // The axes are written once the transforms' buffers and windows are gone (the peak stays
    // that of the transforms), in stretches on the free pool threads: the GUI thread that takes
    // the spectra over has nothing left to compute.
    shelf.reset();
    shapes.reset();
    computed.axes = frequencyAxes(batch.axisLengths, batch.samplingRate, background, stopped);
    return computed;
}

void FastFourierTransform::apply(const Batch &batch, const Computed &computed)
{
    ++m_revision;
    const QVector<Series> &spectra = computed.spectra;
    for (int k = 0; k < batch.jobs.size(); ++k) {
        const Job &job = batch.jobs[k];
        // A later update changed this spectrum's input: its own batch fills it.
        if (m_source[job.kind][job.index].batch != batch.number)
            continue;
        m_spectrum[job.kind][job.index] = spectra[k];
    }
    // Transforms of equal length at one rate have one frequency axis: it is built once and
    // shared by every spectrum that has it.
    for (const Job &job : batch.jobs) {
        const Source &source = m_source[job.kind][job.index];
        if (source.batch != batch.number || m_spectrum[job.kind][job.index].isEmpty())
            continue;
        Series &axis = m_axis[job.kind][job.index];
        for (int kind = Travel; kind <= Acceleration && axis.isEmpty(); ++kind) {
            for (int i = 0; i < 4 && axis.isEmpty(); ++i) {
                const Source &other = m_source[kind][i];
                if (!m_axis[kind][i].isEmpty() && other.end - other.start == source.end - source.start
                    && other.samplingRate == source.samplingRate)
                    axis = m_axis[kind][i];
            }
        }
        if (axis.isEmpty()) {
            const int n = int(source.end - source.start);
            axis = source.samplingRate == batch.samplingRate ? computed.axes.value(n) : Series();
            if (axis.isEmpty())
                axis = frequencyAxis(n, source.samplingRate);
        }
    }
}

void FastFourierTransform::update(const Inputs &inputs)
{
    Batch batch = prepare(inputs);
    if (!batch.jobs.isEmpty())
        apply(batch, compute(batch));
}

void FastFourierTransform::updateInBackground(const Inputs &inputs)
{
    computeInBackground(inputs, AllSpectra);
}

void FastFourierTransform::computeInBackground(const Inputs &inputs, int spectra)
{
    Batch batch = prepare(inputs, spectra);
    if (batch.jobs.isEmpty())
        return;
    const auto flight = std::make_shared<Flight>();
    flight->batch = std::move(batch);
    // The jobs hold their own share of the inputs until they have read them. Two transforms at
    // a time: twelve whole-run ones at once would hold a dozen buffers of the run's length
    // beside the run (most of an open's peak), and the view waits for them anyway. Long work
    // that nobody waits for: a task queued meanwhile (a read, a selection's figures) never
    // waits for it, and its helpers leave the pool a thread too.
    const auto arrived = [this, flight](const Computed &computed) {
        // A release stopped it and dropped it already.
        if (!m_flights.removeOne(flight))
            return;
        apply(flight->batch, computed);
        Q_EMIT spectraChanged();
        if (m_flights.isEmpty())
            Q_EMIT busyChanged();
    };
    Functions::runInBackground(
        this, Functions::takingOver<Computed>(
                  [flight] { return compute(flight->batch, BackgroundTransforms, flight.get()); }, arrived));
    m_flights.append(flight);
    if (m_flights.size() == 1)
        Q_EMIT busyChanged();
}

void FastFourierTransform::stopFlights()
{
    // Each waits at most for one windowed stretch of the jobs that hold their input.
    if (m_flights.isEmpty())
        return;
    for (const auto &flight : qAsConst(m_flights))
        flight->stop();
    m_flights.clear();
    Q_EMIT busyChanged();
}

void FastFourierTransform::releaseInputs()
{
    // A transform in flight reads the closed run's series: it lets go of them as it stops.
    stopFlights();
    dropCopies();
    ++m_revision;
    for (auto &kind : m_source) {
        for (Source &source : kind)
            source = Source();
    }
    // The spectra of a closed run go too: a suspension the next run lacks would keep them.
    for (auto *kept : {&m_spectrum, &m_axis}) {
        for (auto &kind : *kept) {
            for (Series &series : kind)
                series = Series();
        }
    }
}
