#pragma once

#include <QHash>
#include <QObject>
#include <QVector>

#include "core/runchoices.h"
#include "core/storedseries.h"

#include <array>
#include <functional>
#include <memory>

class RunChannels;
struct SuspensionSeries;

// Amplitude spectra of the suspension motion for the frequency-analysis view: per
// suspension, the spectrum of its travel, velocity and acceleration with their frequency
// axes, over the whole run or the current selection.
//
// A spectrum is kept until its input series, its range or the sampling rate change, so
// repeated updates with the same inputs (every selection or distribution refresh calls
// the update) cost one comparison instead of a transform.
//
// The whole-run spectra of an hour-long run hold about as much as a tenth of the run: they
// are computed only while something shows them (setWanted). Without a viewer an update only
// lets go of the spectra whose inputs changed; the first viewer brings them up to date.
class FastFourierTransform : public QObject
{
    Q_OBJECT
    // Spectra are on their way: a view shows that it waits for them.
    Q_PROPERTY(bool busy READ computing NOTIFY busyChanged)

public:
    using Series = SeriesVector;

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
    // Stops the transforms in flight.
    ~FastFourierTransform() override;

    // Brings the spectra of suspensions 1 to suspCount up to date with the run's suspension
    // series chosen by the travel type and unit of the given choices (refresh), cut to their
    // selection window when they follow it. GUI thread; returns at once.
    void updateFastFourierTransform(const RunChoices &choices);
    // What updateFastFourierTransform reads now; no suspension without a run.
    // The pointers stay valid until the next call or a release.
    Inputs runInputs(const RunChoices &choices) const;
    // The spectra some viewer shows are brought up to date as by updateInBackground; each other
    // spectrum whose input, range or rate changed is let go (and its input with it). With no
    // spectrum shown nothing is computed but, over the whole run, the transforms' plans (off
    // the GUI thread, holding no input).
    void refresh(const Inputs &inputs);
    // The spectra a viewer shows, one bit each: bit kind * 4 + suspension - 1, the kinds in the
    // order travel, velocity, acceleration.
    static constexpr int AllSpectra = 0xFFF;
    // A viewer (the frequency view while it is on screen) says whether it shows spectra, and
    // which; the spectra shown by no viewer before are brought up to date off the GUI thread,
    // with the run's choices as they stand then (a call of QML).
    // The first suspension's spectrum of a kind comes with any other of that kind: its axis is
    // the frequency column the kind is drawn against. A destroyed viewer wants none.
    // A spectrum stays when its last viewer goes: shown again with the same inputs, it is
    // there at once; an update that changes its input lets it go. GUI thread.
    Q_INVOKABLE void setWanted(QObject *viewer, bool wanted, int spectra = AllSpectra);
    Q_INVOKABLE bool wanted() const { return wantedSpectra() != 0; }
    // The spectra some viewer shows (bits as setWanted's).
    int wantedSpectra() const;
    // The same with the inputs given, computed before it returns; suspensions above
    // inputs.suspCount keep their series.
    void update(const Inputs &inputs);
    // The same as update, with the transforms computed off the GUI thread: a changed spectrum
    // is empty until its transform arrives, then spectraChanged is emitted.
    void updateInBackground(const Inputs &inputs);
    // True while transforms started by updateInBackground have not arrived.
    Q_INVOKABLE bool computing() const { return !m_flights.isEmpty(); }
    // Changes whenever a spectrum or frequency axis is let go, emptied for a transform or
    // filled: a chart whose figures were taken at the same revision draws the same spectra.
    Q_INVOKABLE int spectraRevision() const { return m_revision; }
    // Lets go of the kept spectra and of the input series they were computed from, and stops
    // the transforms in flight (their results are dropped): it waits until none of them holds
    // its input, at most about a millisecond, so a closed run's series are not held here once
    // it returns. The next update computes afresh. GUI thread.
    void releaseInputs();

    // Hann-windowed amplitude spectrum of n samples: n/2 + 1 values |X[k]| / sum(w).
    // Fewer than 4 samples give an empty spectrum. Thread-safe.
    static Series amplitudeSpectrum(const double *samples, int n);
    // n/2 + 1 frequencies k * fs / n; empty below 4 samples, like the spectrum.
    static Series frequencyAxis(int n, double samplingRate);

    // Table-model columns of suspension 1's travel, velocity and acceleration inputs for a
    // travel type and unit of the run controls; suspensions 2 to 4 follow each.
    static std::array<int, 3> inputColumns(int travelType, int travelUnit);
    // The series behind those columns for suspension i (0 to 3), taken from the suspension
    // channel itself: travel, velocity and acceleration.
    static std::array<SeriesRef, 3> inputSeries(const SuspensionSeries &suspension, int travelType, int travelUnit,
                                                int i);

    // For tests: called by each transform computed off the GUI thread, on its pool thread,
    // holding its input before it reads it; the argument returns once the transform has been
    // stopped.
    using InFlightHook = std::function<void(const std::function<void()> &untilStopped)>;
    static void setInFlightHook(InFlightHook hook);
    // For tests: true when a plan of n samples is kept for the next transforms of that length.
    static bool planKept(int n);

    const std::array<Series, 4> &travelSpectrum() const { return m_spectrum[Travel]; }
    const std::array<Series, 4> &travelAxis() const { return m_axis[Travel]; }
    const std::array<Series, 4> &velocitySpectrum() const { return m_spectrum[Velocity]; }
    const std::array<Series, 4> &velocityAxis() const { return m_axis[Velocity]; }
    const std::array<Series, 4> &accelerationSpectrum() const { return m_spectrum[Acceleration]; }
    const std::array<Series, 4> &accelerationAxis() const { return m_axis[Acceleration]; }

Q_SIGNALS:
    // Spectra computed off the GUI thread have been taken over (GUI thread).
    void spectraChanged();
    // `busy` (computing()) changed: transforms started, or the last one arrived or stopped.
    void busyChanged();

private:
    enum Kind { Travel = 0, Velocity = 1, Acceleration = 2 };
    static constexpr int spectrumBit(Kind kind, int suspension) { return 1 << (4 * int(kind) + suspension); }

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
    // the run's series, until the transform has windowed it), and their results in the same
    // order.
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
        double samplingRate = 0.0;
        QVector<Job> jobs;
        // The lengths whose frequency axis no kept spectrum has.
        QVector<int> axisLengths;
    };
    // A batch computed off the GUI thread, with what stops it.
    struct Flight;

    // The jobs of the spectra among `spectra` (bits as setWanted's) whose inputs changed.
    Batch prepare(const Inputs &inputs, int spectra = AllSpectra);
    // updateInBackground for those spectra alone.
    void computeInBackground(const Inputs &inputs, int spectra);
    // Calls visit(kind, suspension, input, range) for each spectrum of suspensions 1 to
    // suspCount, with its input and the range of it the spectrum covers.
    template<typename Visit>
    static void forEachInput(const Inputs &inputs, Visit visit);
    // True when the kept spectrum was computed from these very samples; it then shares the
    // current input, so an older copy of it is released.
    static bool unchanged(Source &kept, const Series &input, long long start, long long end, double samplingRate);
    // At most `threads` transforms at once when positive: each holds two buffers of its
    // input's length, which the next transform of that length takes over; the transforms of
    // one length share their plan and window. Each job lets go of its input as soon as it has
    // read it; a stopped flight's jobs give empty spectra.
    // The spectra of a batch in the order of its jobs, and the frequency axis of each length
    // no kept spectrum has an axis of (Batch::axisLengths), made off the GUI thread too.
    struct Computed
    {
        QVector<Series> spectra;
        QHash<int, Series> axes;
    };
    static Computed compute(Batch &batch, int threads = 0, Flight *flight = nullptr);
    void apply(const Batch &batch, const Computed &computed);
    // Stops the transforms in flight: none holds its input once it returns.
    void stopFlights();
    // runInputs, copying a series held in another form only when `copy` is set.
    Inputs gatherInputs(bool copy, const RunChoices &choices) const;
    // Lets go of the double copies runInputs made of series held in another form (only of those
    // no kept spectrum shares, with `unusedOnly`).
    void dropCopies(bool unusedOnly = false) const;

    RunChannels *m_runData = nullptr;
    std::array<std::array<Series, 4>, 3> m_spectrum;
    std::array<std::array<Series, 4>, 3> m_axis;
    std::array<std::array<Source, 4>, 3> m_source;
    quint64 m_batches = 0;
    int m_revision = 0;
    // Copies as doubles of inputs held in another form, each with the series it was made from.
    mutable std::array<Series, 12> m_copies;
    mutable std::array<StoredSeries, 12> m_copiedFrom;
    QVector<std::shared_ptr<Flight>> m_flights;
    // Viewers that want spectra, each with the spectra it shows and its connection to its
    // destruction.
    struct Viewer
    {
        QMetaObject::Connection destroyed;
        int spectra = 0;
    };
    QHash<QObject *, Viewer> m_viewers;
};
