#include "channels/fastfouriertransform.h"

#include "channels/functions.h"
#include "charts/datafields.h"
#include "channels/runtable.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "core/relativerange.h"
#include "run/headerdatamanager.h"
#include "channels/runchannels.h"
#include "run/runheader.h"

#include <QMutex>
#include <QFutureWatcher>
#include <QMutexLocker>
#include <QtConcurrent>

#include <cmath>
#include <cstring>
#include <fftw3.h>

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

bool sameBits(const QVector<double> &a, const QVector<double> &b)
{
    return a.size() == b.size()
           && (a.isEmpty() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0);
}
} // namespace

FastFourierTransform::FastFourierTransform(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
}

FastFourierTransform::Series FastFourierTransform::amplitudeSpectrum(const double *samples, int n)
{
    if (n < MinimumSamples || !samples)
        return {};
    const int bins = n / 2 + 1;
    double *in = fftw_alloc_real(size_t(n));
    fftw_complex *out = fftw_alloc_complex(size_t(bins));
    fftw_plan plan = nullptr;
    if (in && out) {
        QMutexLocker lock(&plannerLock());
        plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    }
    Series spectrum;
    if (plan) {
        // Hann window; the amplitudes are normalised by the window's sum.
        double windowSum = 0.0;
        const double last = double(n - 1);
        for (int i = 0; i < n; ++i) {
            const double w = 0.5 * (1.0 - std::cos(6.283185307179586 * double(i) / last));
            in[i] = w * samples[i];
            windowSum += w;
        }
        fftw_execute(plan);
        {
            QMutexLocker lock(&plannerLock());
            fftw_destroy_plan(plan);
        }
        // The windowed input is done with: the spectrum takes its memory's place.
        fftw_free(in);
        in = nullptr;
        spectrum = Functions::seriesToWrite(bins);
        double *value = spectrum.data();
        for (int k = 0; k < bins; ++k) {
            const double re = out[k][0];
            const double im = out[k][1];
            value[k] = std::sqrt(re * re + im * im) / windowSum;
        }
    }
    fftw_free(in);
    fftw_free(out);
    return spectrum;
}

FastFourierTransform::Series FastFourierTransform::frequencyAxis(int n, double samplingRate)
{
    if (n < MinimumSamples)
        return {};
    const int bins = n / 2 + 1;
    Series axis(bins);
    for (int k = 0; k < bins; ++k)
        axis[k] = (double(k) * samplingRate) / double(n);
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

void FastFourierTransform::updateFastFourierTransform()
{
    if (!m_runData)
        return;
    const CppUiLogic *ui = CppUiLogic::instance();
    Inputs inputs;
    inputs.suspCount = m_runData->header()->suspCount();
    if (inputs.suspCount < 1)
        return;
    const std::array<int, 3> columns = inputColumns(ui->suspTravelType(), ui->suspTravelUnit());
    inputs.syncSelection = ui->freqAnalysisSyncSelec();
    inputs.from = ui->selectionFromAxis();
    inputs.to = ui->selectionToAxis();
    inputs.samplingRate = m_runData->header()->facts().samplingRate;

    // The series behind the table model's suspension columns; one held in another form (travel
    // in mm read from percent) as doubles, which the update copies before it returns.
    const RunTable *model = m_runData->table();
    std::array<Series, 12> asDoubles;
    const auto input = [&](int column, size_t k) -> const Series * {
        const SeriesRef series = model->columnSeries(column);
        if (series.isNull() || series.vector())
            return series.vector();
        asDoubles[k] = series.toVector();
        return &asDoubles[k];
    };
    for (int i = 0; i < 4; ++i) {
        inputs.travel[i] = input(columns[0] + i, size_t(i));
        inputs.velocity[i] = input(columns[1] + i, size_t(4 + i));
        inputs.acceleration[i] = input(columns[2] + i, size_t(8 + i));
    }
    updateInBackground(inputs);
}

FastFourierTransform::Batch FastFourierTransform::prepare(const Inputs &inputs)
{
    Batch batch;
    if (inputs.suspCount < 1)
        return batch;
    batch.number = ++m_batches;
    const int count = std::min(inputs.suspCount, 4);
    static const Series none;
    for (int i = 0; i < count; ++i) {
        const std::array<const Series *, 3> sources = {inputs.travel[i], inputs.velocity[i], inputs.acceleration[i]};
        for (int kind = Travel; kind <= Acceleration; ++kind) {
            const Series &input = sources[kind] ? *sources[kind] : none;
            const RelativeRange range = inputs.syncSelection ? RelativeRange::of(input.size(), inputs.from, inputs.to)
                                                             : RelativeRange{0, input.size()};
            Source &kept = m_source[kind][i];
            if (kept.valid && kept.start == range.start && kept.end == range.end
                && kept.samplingRate == inputs.samplingRate
                && (kept.input.isSharedWith(input) || sameBits(kept.input, input))) {
                kept.input = input; // share the current data, so the older copy is released
                continue;
            }
            kept.valid = true;
            kept.input = input;
            kept.start = range.start;
            kept.end = range.end;
            kept.samplingRate = inputs.samplingRate;
            kept.batch = batch.number;
            m_spectrum[kind][i].clear();
            m_axis[kind][i].clear();
            batch.jobs.append({Kind(kind), i, input, range.start, range.end});
        }
    }
    return batch;
}

QVector<FastFourierTransform::Series> FastFourierTransform::compute(const Batch &batch, int threads)
{
    // Up to twelve independent transforms; each writes only its own slot. They run here and
    // on the pool threads that are free: never queued behind tasks that may wait for this one.
    QVector<Series> spectra(batch.jobs.size());
    Functions::Jobs jobs;
    for (int k = 0; k < batch.jobs.size(); ++k) {
        jobs.emplace_back([&batch, &spectra, k] {
            const Job &job = batch.jobs[k];
            Series spectrum = amplitudeSpectrum(job.input.constData() + job.start, int(job.end - job.start));
            if (job.kind == Travel) {
                // The lowest bins hold the mean travel, not motion.
                for (int b = 0; b < 3 && b < spectrum.size(); ++b)
                    spectrum[b] = 0.0;
            }
            spectra[k] = spectrum;
        });
    }
    Functions::runJobs(jobs, true, threads);
    return spectra;
}

void FastFourierTransform::apply(const Batch &batch, const QVector<Series> &spectra)
{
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
        if (axis.isEmpty())
            axis = frequencyAxis(int(source.end - source.start), source.samplingRate);
    }
}

void FastFourierTransform::update(const Inputs &inputs)
{
    const Batch batch = prepare(inputs);
    if (!batch.jobs.isEmpty())
        apply(batch, compute(batch));
}

void FastFourierTransform::updateInBackground(const Inputs &inputs)
{
    const Batch batch = prepare(inputs);
    if (batch.jobs.isEmpty())
        return;
    ++m_pending;
    auto *watcher = new QFutureWatcher<QVector<Series>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, batch] {
        watcher->deleteLater();
        --m_pending;
        apply(batch, watcher->result());
        Q_EMIT spectraChanged();
    });
    // The task holds its own share of the inputs: a run closed meanwhile frees them after it.
    // Two transforms at a time: twelve whole-run ones at once would hold a dozen buffers of
    // the run's length beside the run (most of an open's peak), and the view waits for them
    // anyway.
    watcher->setFuture(QtConcurrent::run([batch] { return compute(batch, BackgroundTransforms); }));
}

void FastFourierTransform::releaseInputs()
{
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
