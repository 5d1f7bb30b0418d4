#pragma once

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Amplitude spectra of the suspension motion for the frequency-analysis view: per
// suspension, the spectrum of its travel, velocity and acceleration with their frequency
// axes, over the whole run or the current selection.
//
// A spectrum is kept until its input series, its range or the sampling rate change, so
// repeated updates with the same inputs (every selection or distribution refresh calls
// the update) cost one comparison instead of a transform.
class FastFourierTransform : public QObject
{
    Q_OBJECT

public:
    using Series = QVector<double>;

    // The input of the three spectra of each suspension and how to cut them. A null
    // series counts as empty.
    struct Inputs
    {
        std::array<const Series *, 4> travel{};
        std::array<const Series *, 4> velocity{};
        std::array<const Series *, 4> acceleration{};
        int suspCount = 0;
        bool syncSelection = false;
        double from = 0.0;
        double to = 1.0;
        double samplingRate = 1000.0;
    };

    explicit FastFourierTransform(RunChannels *run, QObject *parent = nullptr);

    // Recomputes the spectra of suspensions 1 to suspCount from the run's suspension series
    // chosen by the travel type and unit of the run controls, off the GUI thread: a changed
    // spectrum is empty until its transform arrives, then spectraChanged is emitted. GUI
    // thread; returns at once.
    Q_INVOKABLE void updateFastFourierTransform();
    // The same with the inputs given, computed before it returns; suspensions above
    // inputs.suspCount keep their series.
    void update(const Inputs &inputs);
    // The same as update, with the transforms computed off the GUI thread.
    void updateInBackground(const Inputs &inputs);
    // True while transforms started by updateInBackground have not arrived.
    Q_INVOKABLE bool computing() const { return m_pending > 0; }
    // Lets go of the kept spectra and of the input series they were computed from (the next
    // update computes afresh; a transform still computing is dropped when it arrives): a
    // closed run's series are not held here. GUI thread.
    void releaseInputs();

    // Hann-windowed amplitude spectrum of n samples: n/2 + 1 values |X[k]| / sum(w).
    // Fewer than 4 samples give an empty spectrum. Thread-safe.
    static Series amplitudeSpectrum(const double *samples, int n);
    // n/2 + 1 frequencies k * fs / n; empty below 4 samples, like the spectrum.
    static Series frequencyAxis(int n, double samplingRate);

    // Table-model columns of suspension 1's travel, velocity and acceleration inputs for a
    // travel type and unit of the run controls; suspensions 2 to 4 follow each.
    static std::array<int, 3> inputColumns(int travelType, int travelUnit);

    const std::array<Series, 4> &travelSpectrum() const { return m_spectrum[Travel]; }
    const std::array<Series, 4> &travelAxis() const { return m_axis[Travel]; }
    const std::array<Series, 4> &velocitySpectrum() const { return m_spectrum[Velocity]; }
    const std::array<Series, 4> &velocityAxis() const { return m_axis[Velocity]; }
    const std::array<Series, 4> &accelerationSpectrum() const { return m_spectrum[Acceleration]; }
    const std::array<Series, 4> &accelerationAxis() const { return m_axis[Acceleration]; }

Q_SIGNALS:
    // Spectra computed off the GUI thread have been taken over (GUI thread).
    void spectraChanged();

private:
    enum Kind { Travel = 0, Velocity = 1, Acceleration = 2 };

    // What a kept spectrum was computed from. `input` shares the source's data, so an
    // unchanged source is recognised at once and a rewritten one never looks unchanged.
    struct Source
    {
        bool valid = false;
        Series input;
        long long start = 0;
        long long end = 0;
        double samplingRate = 0.0;
        // The batch whose transform fills this spectrum: a result of an older batch is dropped.
        quint64 batch = 0;
    };
    // Transforms to compute, each with the input it reads (shared, so it outlives a change of
    // the run's series), and their results in the same order.
    struct Job
    {
        Kind kind;
        int index;
        Series input;
        long long start;
        long long end;
    };
    struct Batch
    {
        quint64 number = 0;
        QVector<Job> jobs;
    };
    Batch prepare(const Inputs &inputs);
    // At most `threads` transforms at once when positive: each holds two buffers of its
    // input's length.
    static QVector<Series> compute(const Batch &batch, int threads = 0);
    void apply(const Batch &batch, const QVector<Series> &spectra);

    RunChannels *m_runData = nullptr;
    std::array<std::array<Series, 4>, 3> m_spectrum;
    std::array<std::array<Series, 4>, 3> m_axis;
    std::array<std::array<Source, 4>, 3> m_source;
    quint64 m_batches = 0;
    int m_pending = 0;
};
