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
    // chosen by the travel type and unit of the run controls. GUI thread.
    Q_INVOKABLE void updateFastFourierTransform();
    // The same with the inputs given; suspensions above inputs.suspCount keep their series.
    void update(const Inputs &inputs);
    // Lets go of the kept spectra and of the input series they were computed from (the next
    // update computes afresh): a closed run's series are not held here. GUI thread.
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
    };

    RunChannels *m_runData = nullptr;
    std::array<std::array<Series, 4>, 3> m_spectrum;
    std::array<std::array<Series, 4>, 3> m_axis;
    std::array<std::array<Source, 4>, 3> m_source;
};
