#pragma once

#include "core/functions.h"
#include "core/storedseries.h"

#include <QVector>


#include <array>
#include <memory>
#include <vector>

// The counting rule every distribution of a run shares. A bin j spans
// [origin + j * width, origin + (j + 1) * width], both edges included and worked out in double
// from the integer j, so a sample on the edge between two bins counts in both. Samples outside
// the span and NaN count nowhere. The heights are count / hits * scale, where hits starts at
// the family's hitStart and grows by one per counted bin.
//
// The counts are those of the literal rule (every sample tested against every bin): each
// sample looks up its candidate bin from (s - origin) / width and tests it and its neighbours
// with the same edge expression. Counts are whole numbers, so a long range is split over the
// threads of a pool of its own and the partial counts are added.
namespace Histogram {

struct Family
{
    int bins = 0;
    double width = 1.0;
    double origin = 0.0;
    double xOffset = 0.0;   // x[j] = origin + j * width + xOffset
    int hitStart = 0;       // the hit count before the first sample: 0 or 1
    double scale = 1.0;     // 100 for a percentage of hits
    std::vector<int> hideZeroBins; // set to 0 after scaling when the hide-zero flag is on
    // The right edge of bin j is its left edge + width (stroke lengths) instead of
    // origin + (j + 1) * width; the two may differ in the last bit.
    bool rightEdgeFromLeft = false;
    // Threshold bins (an on/off sensor): each sample counts once, in the last bin whose left
    // edge it reaches, and the last bin holds every finite sample from its left edge up;
    // samples below the first left edge, infinite ones and NaN count nowhere.
    bool thresholds = false;
};

// Left edge of bin j: origin + j * width.
inline double leftEdge(const Family &family, int j)
{
    return family.origin + double(j) * family.width;
}
// Right edge of bin j.
inline double rightEdge(const Family &family, int j)
{
    return family.rightEdgeFromLeft ? leftEdge(family, j) + family.width : leftEdge(family, j + 1);
}

// Adds the hits of samples[from .. to - 1] to counts (family.bins elements) and returns how
// many bins were hit in all. The caller keeps from and to within the series.
quint64 count(const double *samples, qsizetype from, qsizetype to, const Family &family, quint64 *counts);

// One histogram over samples[from .. to - 1]: values and xAxis become family.bins elements,
// the heights and the bins' x positions; hide zero clears the family's hideZeroBins. An empty
// range gives heights 0. A range without any hit also gives heights 0 when the hit count
// starts at 0 (instead of 0 / 0).
void compute(const double *samples, qsizetype from, qsizetype to, const Family &family, bool hideZero,
             QVector<double> *values, QVector<double> *xAxis);

// One histogram of a set computed together.
struct Job
{
    const double *samples = nullptr;
    qsizetype from = 0;
    qsizetype to = 0;
    const Family *family = nullptr;
    bool hideZero = false;
    QVector<double> *values = nullptr;
    QVector<double> *xAxis = nullptr;
    // The series samples points into, when the result may be kept (RunResults); else null.
    const SeriesVector *series = nullptr;
    // A series held in another form (StoredSeries), read in place when samples is null; its
    // result may be kept.
    const StoredSeries *stored = nullptr;
};

// Several histograms as compute() gives each; their ranges share the counting threads, so
// the set waits for them once.
void computeAll(const std::vector<Job> &jobs);
// computeAll() prepared on the GUI thread: the families and the series (shared) are copied, so
// the count reads nothing the GUI thread may change; the take-over writes each job's values
// and x positions. Every job with samples names its series.
Functions::Prepared prepareAll(const std::vector<Job> &jobs);

// The three axes of one sensor, sharing a time base of n samples, each over [from, to) of
// its own samples within it, computed together into one family's values and x positions.
void computeAxes(const std::array<const SeriesVector *, 3> &axes, qsizetype n, qsizetype from, qsizetype to,
                 const Family &family, bool hideZero, std::array<QVector<double>, 3> *values, QVector<double> *xAxis);

// The jobs of computeAxes(), each with its series.
std::vector<Job> axesJobs(const std::array<const SeriesVector *, 3> &axes, qsizetype n, qsizetype from, qsizetype to,
                          const Family &family, bool hideZero, std::array<QVector<double>, 3> *values,
                          QVector<double> *xAxis);

bool operator==(const Family &a, const Family &b);
inline bool operator!=(const Family &a, const Family &b) { return !(a == b); }

// The whole-run histograms of a set and what each was counted from. A selection that covers
// the same samples of the same series with the same layout and hide-zero flag has the same
// heights, so it takes the kept ones instead of counting millions of samples again (a
// selection of the whole run after the open). The series is kept shared: a series rewritten
// since no longer shares it and is counted afresh.
class RunResults
{
public:
    // Whole run (selection false): counts the jobs as computeAll() does and keeps the inputs,
    // counts and results of those with a series, with the counts of every block of
    // BlockSamples samples. Selection: counts the jobs, except those whose input a kept result
    // had, which take its heights and x positions, and those inside a kept range: they add the
    // kept counts of the whole blocks they cover and count only the samples at their two ends
    // (or, without blocks, count the samples outside and subtract them when those are fewer).
    // Counts are whole numbers, so every way gives the counts of a fresh count.
    void compute(const std::vector<Job> &jobs, bool selection);
    void clear() { m_kept.reset(); }
    // The selection set as compute() gives it, prepared on the GUI thread: the families, the
    // series (shared) and the kept results are copied, so the count reads nothing the GUI
    // thread may change; the take-over writes each job's values and x positions.
    Functions::Prepared prepareSelection(const std::vector<Job> &jobs) const;
    // The whole-run count of compute() prepared the same way: the count keeps its own results,
    // and the take-over (GUI thread) replaces the kept ones with them and writes the jobs'
    // values and x positions. This object must outlive the take-over.
    Functions::Prepared prepareRun(const std::vector<Job> &jobs);

    // Samples per kept block: an hour at 1000 Hz is some 440 blocks.
    static constexpr qsizetype BlockSamples = 8192;

    // The counts of bins per block: bin j of block b at b * bins + j (a block's sample hits a
    // bin at most once, so BlockSamples fits), and the hits of each block.
    struct Blocks
    {
        std::vector<quint32> counts;
        std::vector<quint64> hits;
        bool isEmpty() const { return hits.empty(); }
    };

private:
    struct Kept
    {
        StoredSeries series;
        qsizetype from = 0;
        qsizetype to = 0;
        Family family;
        bool hideZero = false;
        QVector<double> values;
        QVector<double> xAxis;
        std::vector<quint64> counts;
        quint64 hits = 0;
        Blocks blocks;
    };
    const Kept *find(const Job &job) const;
    const Kept *findCovering(const Job &job) const;
    // A kept range with blocks that holds the job's range and at least one whole block of it.
    const Kept *findBlocked(const Job &job) const;
    const std::vector<Kept> &kept() const;
    void computeSelection(const std::vector<Job> &jobs) const;
    // Replaced whole by a whole-run count, never changed in place: a prepared selection shares it.
    std::shared_ptr<const std::vector<Kept>> m_kept;
};

// The x positions alone.
QVector<double> xAxis(const Family &family);

// [from, to) cut to [0, length); to <= from gives an empty range.
struct Range
{
    qsizetype from = 0;
    qsizetype to = 0;
    bool isEmpty() const { return to <= from; }
};
Range clip(qsizetype from, qsizetype to, qsizetype length);

// Sample index int(n * ratio), truncated toward zero, as the selection ranges use it.
qsizetype indexAt(qsizetype n, double ratio);

// The hide-zero arguments of the model's update calls: 1 sets the flag, 0 clears it, any
// other value keeps it.
bool hideZeroFromArgument(int argument, bool current);

// Channel i of an array of result series; an empty series for an index outside it.
const QVector<double> &emptySeries();
template <size_t N>
const QVector<double> &slot(const std::array<QVector<double>, N> &series, int i)
{
    return i >= 0 && size_t(i) < N ? series[size_t(i)] : emptySeries();
}
template <size_t N>
void clearAll(std::array<QVector<double>, N> &series)
{
    for (QVector<double> &s : series)
        s = QVector<double>();
}

// The whole-run and selection histograms of up to N channels, values and x positions, as the
// position, velocity, pressure and brake distributions hold them. Empty until computed; a
// channel index outside 0 .. N - 1 reads an empty series.
template <size_t N>
class ChannelHistograms
{
public:
    const QVector<double> &runValues(int channel) const { return slot(m_runValues, channel); }
    const QVector<double> &runXAxis(int channel) const { return slot(m_runXAxis, channel); }
    const QVector<double> &selectionValues(int channel) const { return slot(m_selectionValues, channel); }
    const QVector<double> &selectionXAxis(int channel) const { return slot(m_selectionXAxis, channel); }

    // Empties every result (a new read of the run starts).
    void clearResults()
    {
        m_kept.clear();
        clearAll(m_runValues);
        clearAll(m_runXAxis);
        clearAll(m_selectionValues);
        clearAll(m_selectionXAxis);
    }

protected:
    using Set = std::array<QVector<double>, N>;
    Set &values(bool selection) { return selection ? m_selectionValues : m_runValues; }
    Set &xAxes(bool selection) { return selection ? m_selectionXAxis : m_runXAxis; }
    // The selection or the whole-run set as a task.
    Functions::Prepared prepareJobs(const std::vector<Job> &jobs) const { return m_kept.prepareSelection(jobs); }
    Functions::Prepared prepareRunJobs(const std::vector<Job> &jobs) { return m_kept.prepareRun(jobs); }

private:
    RunResults m_kept;
    Set m_runValues;
    Set m_runXAxis;
    Set m_selectionValues;
    Set m_selectionXAxis;
};

} // namespace Histogram
