#pragma once

#include "core/runchoices.h"
#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Comparators of the turning-point search: false when the two values lie within 2^-52 of
// each other or either is NaN.
bool isGreaterThan(double a, double b);
bool isLessThan(double a, double b);
// Position of the first element that is not 0.0 (a NaN is not 0.0), or end.
const double *findFirstNonZero(const double *begin, const double *end);

// Cuts each suspension's travel into strokes, valley to peak (compression, positive) and peak
// to valley (rebound, negative): a stroke-length histogram and a deep-stroke histogram over
// the whole run and over the selection, and per counted whole-run stroke its length, its peak
// velocity and the travel at that velocity.
class StrokeLength : public QObject
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;
    static constexpr int DeepBins = 7;

    // run: the run whose channels are read; parent: the object that owns this one.
    StrokeLength(RunChannels *run, QObject *parent);

    // Whole run, and samples start .. end - 1 (the two selection histograms only). The bin
    // count, travel type and unit are the given choices. Each is a task (Functions::Prepared):
    // Functions::runNow runs one and its take-over at once. The whole-run figures.
    Functions::Prepared prepareRun(const RunChoices &choices);
    // The selection histograms.
    Functions::Prepared prepareInRange(int start, int end, const RunChoices &choices);

    // Appends the indices of the peaks and of the valleys of the samples; a null list is
    // skipped.
    void findTurningPoints(const QVector<double> &samples, QVector<int> *peaks, QVector<int> *valleys) const;
    static void findTurningPoints(const double *x, int n, QVector<int> *peaks, QVector<int> *valleys);

    int frontSuspTravel() const;
    int rearSuspTravel() const;
    int rearWheelTravel() const;

    // Stroke-length bins from origin L0 with width W; the hit count starts at 1, heights
    // count / hits * 100.
    static Histogram::Family family(int bins, double firstEdge, double width);

    const QVector<double> &strokeLengthDist(int channel) const;
    const QVector<double> &strokeLengthDistXAxis(int channel) const;
    const QVector<double> &strokeLengthDistSelection(int channel) const;
    const QVector<double> &strokeLengthDistSelectionXAxis(int channel) const;
    const QVector<double> &deepStrokeDist(int channel) const;
    const QVector<double> &deepStrokeDistXAxis(int channel) const;
    const QVector<double> &deepStrokeDistSelection(int channel) const;
    const QVector<double> &deepStrokeDistSelectionXAxis(int channel) const;
    const QVector<double> &strokeLengths(int channel) const;
    const QVector<double> &strokeLengthsAbs(int channel) const;
    const QVector<double> &strokeMaxVelocities(int channel) const;
    const QVector<double> &strokeMaxVelocityPositions(int channel) const;

    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }

    void clearResults();

private:
    using Set = std::array<QVector<double>, Channels>;
    struct Parameters;
    Parameters parameters(int suspension, const RunChoices &choices) const;

    // The selection figures of a whole-run selection and what they were found from: such a
    // selection (after the open, a window reset) takes them instead of searching millions of
    // samples again. The travel is kept shared, so a rewritten travel never looks unchanged.
    struct WholeSelection
    {
        StoredSeries travel;
        qsizetype length = -1;
        Histogram::Family family;
        int deep = 0;
        bool hideZero = false;
        QVector<double> dist, distX, deepDist, deepDistX;
    };
    // What one suspension's search finds; the stroke lists for the whole run only.
    struct Result
    {
        QVector<double> dist, distX, deep, deepX;
        QVector<double> lengths, lengthsAbs, maxVelocities, positions;
        bool keep = false; // a whole-run selection found afresh: kept for the next
        WholeSelection kept;
    };
    Functions::Prepared prepareSuspensions(int start, int end, bool selection, const RunChoices &choices);
    // Reads only its arguments: any thread.
    static Result strokesOf(const Parameters &p, qsizetype start, qsizetype end, bool selection, bool hideZero,
                            const WholeSelection &kept);
    // GUI thread.
    void takeOver(int suspension, bool selection, Result &&result);

    bool m_hideZero = false;
    RunChannels *m_runData = nullptr;
    std::array<WholeSelection, Channels> m_wholeSelection;
    Set m_strokeLengthDist;
    Set m_strokeLengthDistXAxis;
    Set m_strokeLengthDistSelection;
    Set m_strokeLengthDistSelectionXAxis;
    Set m_deepStrokeDist;
    Set m_deepStrokeDistXAxis;
    Set m_deepStrokeDistSelection;
    Set m_deepStrokeDistSelectionXAxis;
    Set m_strokeLengths;
    Set m_strokeLengthsAbs;
    Set m_strokeMaxVelocities;
    Set m_strokeMaxVelocityPositions;
};
