/*
 * Finds the strokes of each suspension, the movements between neighbouring turning points of its
 * travel, and turns them into length histograms, deep-stroke counts and, for the whole run,
 * per-stroke lists. prepareSuspensions gathers the inputs through parameters, its task runs
 * strokesOf for each suspension, and takeOver then moves the results into the members the getters
 * read. A selection covering the whole series leaves its result in m_wholeSelection for the next
 * such selection to reuse. Starting to load a file empties all of this.
 */
#include "statistics/strokelength.h"

#include "channels/suspensiondata.h"
#include "core/globalconstants.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "statistics/distributionsupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr double Tolerance = 2.220446049250313e-16; // 2^-52
// Series at least this long are searched on a thread of their own.
constexpr int ParallelSamples = 1 << 16;
} // namespace

// The tolerance is absolute. Different doubles of magnitude 1 or more lie at least 2^-52 apart, so
// for them this is an exact comparison; only smaller values can differ and still count as equal. A
// NaN on either side gives false.
bool isGreaterThan(double a, double b)
{
    if (std::fabs(a - b) < Tolerance)
        return false;
    return a > b;
}

bool isLessThan(double a, double b)
{
    if (std::fabs(a - b) < Tolerance)
        return false;
    return a < b;
}

// Returns end when every sample is zero. The negated comparison makes a NaN count as non-zero.
const double *findFirstNonZero(const double *begin, const double *end)
{
    for (const double *p = begin; p != end; ++p) {
        if (!(*p == 0.0))
            return p;
    }
    return end;
}

// Everything the search of one suspension needs, gathered before the task starts so that the
// search does not go back to the run's objects.
struct StrokeLength::Parameters
{
    StoredSeries travel; // shared, in the form its owner holds it
    SeriesVector velocity; // shared
    qsizetype length = 0; // samples readable in the travel and the velocity
    Histogram::Family family;
    // Threshold in the unit of the travel; the peak of a compression must exceed it to count as
    // deep.
    int deep = 0;
};

StrokeLength::StrokeLength(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, &StrokeLength::clearResults);
}

// firstEdge is the left end of the lowest bin and is negative for a normal span, because rebounds
// are counted as negative lengths. Any bin count other than 100 gets the zero bins of the 20-bin
// layout.
Histogram::Family StrokeLength::family(int bins, double firstEdge, double width)
{
    Histogram::Family f;
    f.bins = bins;
    f.width = width;
    f.origin = firstEdge;
    f.hitStart = 1;
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    f.rightEdgeFromLeft = true;
    // The bins that touch zero.
    f.hideZeroBins = bins == 100 ? std::vector<int>{48, 49, 50, 51} : std::vector<int>{9, 10};
    return f;
}

int StrokeLength::frontSuspTravel() const
{
    return Distributions::notesTravel(m_runData, 0, Distributions::SuspTravel);
}

int StrokeLength::rearSuspTravel() const
{
    return Distributions::notesTravel(m_runData, 1, Distributions::SuspTravel);
}

int StrokeLength::rearWheelTravel() const
{
    return Distributions::notesTravel(m_runData, 1, Distributions::WheelTravel);
}

// Picks the series and bin layout for suspension i. In percent the bins span -100 to 100 and the
// deep threshold is 70. In millimetres the span follows the larger travel: a front of 160 and a
// rear of 150 with 100 bins give a first edge of -160, a width of 3.2 and thresholds of 112 and
// 105.
StrokeLength::Parameters StrokeLength::parameters(int i, const RunChoices &choices) const
{
    using namespace SuspensionTravel_NS;
    const int bins = choices.strokeLengthFine ? 100 : 20;
    const int type = choices.travelType;
    const int unit = choices.travelUnit;
    const SuspensionData &s = *m_runData->suspensionData();
    const bool suspension = type == Suspension;

    Parameters p;
    const size_t slot = size_t(i);
    p.travel = suspension ? (unit == Percent ? StoredSeries(s.travelPercent[slot]) : s.travelMm[slot])
                          : (unit == Percent ? s.wheelPercent[slot] : s.wheelMm[slot]);
    p.velocity = (suspension ? s.velocity : s.wheelVelocity)[slot];
    // Cut to the shortest of the three, so that one index is valid in both the travel and the
    // velocity.
    p.length = std::min({p.travel.size(), p.velocity.size(), s.velocityTime[slot].size()});

    int firstEdge = -100;
    double width = 2.0;
    if (unit == Percent) {
        width = bins == 100 ? 2.0 : 10.0;
        p.deep = 70;
    } else if (unit == Millim && (type == Suspension || type == Wheel)) {
        const int front = frontSuspTravel();
        const int other = suspension ? rearSuspTravel() : rearWheelTravel();
        const int largest = std::max(front, other);
        firstEdge = -largest;
        // Widened to 64 bits before multiplying, so a huge travel in the notes cannot overflow an
        // int.
        width = double(2 * qint64(largest)) / bins;
        p.deep = i == 0 ? int(qint64(front) * 70 / 100) : (i == 1 ? int(qint64(other) * 70 / 100) : 0);
    }
    p.family = family(bins, firstEdge, width);
    return p;
}

void StrokeLength::findTurningPoints(const QVector<double> &samples, QVector<int> *peaks, QVector<int> *valleys) const
{
    findTurningPoints(samples.constData(), samples.size(), peaks, valleys);
}

// Collects the indices of alternating peaks and valleys, beginning with a peak. The samples 0, 1,
// 3, 3, 2, 1, 2 give a peak at index 2, the first sample of the plateau, and a valley at index 5.
// The extreme still being followed when the samples run out is not reported. Either output may be
// null.
void StrokeLength::findTurningPoints(const double *x, int n, QVector<int> *peaks, QVector<int> *valleys)
{
    if (n < 3)
        return;
    // c becomes the first sample that differs from the one before it, so a flat start is skipped.
    int c = 1;
    if (!(x[1] != x[0])) {
        c = 2;
        while (c < n && !(x[c] != x[c - 1]))
            ++c;
        if (c >= n)
            return;
    }
    if (n <= c + 1)
        return;
    int k = c;
    double e = x[c];
    // The scan starts as rising whatever the real direction. A series that falls from the start
    // therefore reports c as its first peak, which is why a peak comes before any valley.
    bool rising = true;
    int i = c + 1;
    // One loop per direction, so the comparisons are inlined.
    while (i < n) {
        if (rising) {
            if (isGreaterThan(x[i], x[i - 1])) {
                k = i;
                e = x[i];
                ++i;
            } else if (isGreaterThan(e, x[i])) {
                // Compared with the extreme e and not with the previous sample, so a fall made of
                // steps too small to notice singly is still found once they add up.
                if (peaks)
                    peaks->append(k);
                rising = false;
                // i stays where it is: the next pass looks at the same sample again in the falling
                // branch, measured from the sample before it.
                k = i - 1;
                e = x[i - 1];
            } else {
                ++i;
            }
        } else {
            if (isLessThan(x[i], x[i - 1])) {
                k = i;
                e = x[i];
                ++i;
            } else if (isLessThan(e, x[i])) {
                if (valleys)
                    valleys->append(k);
                rising = true;
                k = i - 1;
                e = x[i - 1];
            } else {
                ++i;
            }
        }
    }
}

// The zero bounds are ignored, as the whole run takes its range from the series length.
Functions::Prepared StrokeLength::prepareRun(const RunChoices &choices)
{
    return prepareSuspensions(0, 0, false, choices);
}

Functions::Prepared StrokeLength::prepareInRange(int start, int end, const RunChoices &choices)
{
    return prepareSuspensions(start, end, true, choices);
}

Functions::Prepared StrokeLength::prepareSuspensions(int start, int end, bool selection, const RunChoices &choices)
{
    const int count = std::min(Distributions::suspCount(m_runData), Channels);
    // The inputs, taken here on the GUI thread: shared copies the search reads wherever it runs.
    auto inputs = std::make_shared<std::vector<std::pair<Parameters, WholeSelection>>>();
    for (int i = 0; i < count; ++i)
        inputs->emplace_back(parameters(i, choices), m_wholeSelection[size_t(i)]);
    // Copied now, so a later change of the setting does not reach a task that is already prepared.
    const bool hideZero = m_hideZero;
    return [this, inputs, start, end, selection, hideZero]() -> Functions::TakeOver {
        // The turning-point search is sequential; each suspension writes its own result, so
        // long series are searched side by side.
        auto results = std::make_shared<std::vector<Result>>(inputs->size());
        bool parallel = false;
        Functions::Jobs jobs;
        for (size_t i = 0; i < inputs->size(); ++i) {
            // One long series is enough to run all suspensions side by side. The full travel
            // length is what counts, even for a short selection.
            parallel = parallel || (*inputs)[i].first.travel.size() >= ParallelSamples;
            // The jobs refer to locals of this task, so runJobs must have finished them before the
            // take-over is returned.
            jobs.emplace_back([&, i] {
                (*results)[i] = strokesOf((*inputs)[i].first, start, end, selection, hideZero, (*inputs)[i].second);
            });
        }
        Functions::runJobs(jobs, parallel);
        return [this, results, selection] {
            for (size_t i = 0; i < results->size(); ++i)
                takeOver(int(i), selection, std::move((*results)[i]));
        };
    };
}

// Moves one suspension's result into the selection or the whole-run members. The per-stroke lists
// exist for the whole run only, so a selection leaves them untouched.
void StrokeLength::takeOver(int i, bool selection, Result &&r)
{
    const size_t slot = size_t(i);
    (selection ? m_strokeLengthDistSelection : m_strokeLengthDist)[slot] = std::move(r.dist);
    (selection ? m_strokeLengthDistSelectionXAxis : m_strokeLengthDistXAxis)[slot] = std::move(r.distX);
    (selection ? m_deepStrokeDistSelection : m_deepStrokeDist)[slot] = std::move(r.deep);
    (selection ? m_deepStrokeDistSelectionXAxis : m_deepStrokeDistXAxis)[slot] = std::move(r.deepX);
    if (!selection) {
        m_strokeLengths[slot] = std::move(r.lengths);
        m_strokeLengthsAbs[slot] = std::move(r.lengthsAbs);
        m_strokeMaxVelocities[slot] = std::move(r.maxVelocities);
        m_strokeMaxVelocityPositions[slot] = std::move(r.positions);
    }
    // A result that was itself reused comes back without this flag, and the stored one stays in
    // place.
    if (r.keep)
        m_wholeSelection[slot] = std::move(r.kept);
}

// Computes one suspension's result from its arguments alone and writes no member, which lets
// several run at once. The caller stores the result through takeOver.
StrokeLength::Result StrokeLength::strokesOf(const Parameters &p, qsizetype start, qsizetype end, bool selection,
                                             bool hideZero, const WholeSelection &kept)
{
    Result r;
    const Histogram::Range range =
        selection ? Histogram::clip(start, end, p.length) : Histogram::clip(0, p.length, p.length);
    const bool whole = selection && range.from == 0 && range.to == p.length;
    // Everything the selection's result depends on is compared. The velocity can be left out
    // because it only feeds the whole-run lists, apart from its share in the length, which is
    // checked.
    if (whole && kept.length == p.length && kept.travel.isSharedWith(p.travel) && kept.family == p.family
        && kept.deep == p.deep && kept.hideZero == hideZero) {
        r.dist = kept.dist;
        r.distX = kept.distX;
        r.deep = kept.deepDist;
        r.deepX = kept.deepDistX;
        return r;
    }

    // The series is read in place: the turning points of the range, indices from its start
    // (x[i] is sample range.from + i). A travel held in another form (mm read from percent) is
    // read as doubles meanwhile, in a copy of the range alone (a selection of a long run copies
    // a fraction of it): the series allocator's, which gives it back whole.
    const qsizetype shift = range.from;
    const qsizetype count = range.isEmpty() ? 0 : range.to - range.from;
    const SeriesVector doubles =
        p.travel.doubles() || count == 0 ? SeriesVector() : p.travel.mid(int(shift), int(count));
    const double *x = count == 0 ? nullptr : p.travel.doubles() ? p.travel.doubles() + shift : doubles.constData();
    const double *v = p.velocity.constData();
    QVector<int> peaks;
    QVector<int> valleys;
    const double *first = x;
    const double *last = x + count;
    if (count > 0 && findFirstNonZero(first, last) != last)
        findTurningPoints(first, int(count), &peaks, &valleys);
    // Peaks come first and alternate with valleys, so a surplus peak is the last one, whose valley
    // was not reached. Dropping it leaves peaks[m] directly before valleys[m].
    if (valleys.size() < peaks.size())
        peaks.removeLast();
    if (valleys.size() > peaks.size())
        valleys.removeLast();
    const int pairs = peaks.size();

    std::vector<double> strokes;
    std::vector<double> deepPeaks;
    const auto stroke = [&](int a, int b, bool compression) {
        // Positive for a compression and negative for a rebound, which puts the two on opposite
        // sides of zero in the histogram.
        const double d = x[b] - x[a];
        // A length of exactly 1.0 counts in a selection but not in the whole run. Written as a
        // negation, the test also drops a NaN length.
        if (!(selection ? std::fabs(d) >= 1.0 : std::fabs(d) > 1.0))
            return;
        strokes.push_back(d);
        if (!selection) {
            r.lengths.append(d);
            r.lengthsAbs.append(std::fabs(d));
            // The stroke's peak velocity; ties keep the first sample.
            int at = a;
            for (int k = a + 1; k < b; ++k) {
                if (compression ? v[k + shift] > v[at + shift] : v[k + shift] < v[at + shift])
                    at = k;
            }
            // Signed like the stroke: the highest velocity of a compression, the lowest of a
            // rebound. The closing turning point b is not searched.
            r.maxVelocities.append(v[at + shift]);
            // The position is the travel at that sample, not its index.
            r.positions.append(x[at]);
        }
        // Reached only by strokes that passed the length test, so a tiny movement deep in the
        // travel is not counted.
        if (compression && x[b] > p.deep)
            deepPeaks.push_back(x[b]);
    };
    // Three pairs give four strokes: valley 0 to peak 1, peak 0 to valley 0, valley 1 to peak 2
    // and peak 1 to valley 1. Each compression is thus listed before the rebound that precedes it
    // in time, and a single pair gives no stroke.
    for (int m = 0; m + 1 < pairs; ++m) {
        stroke(valleys[m], peaks[m + 1], true);
        stroke(peaks[m], valleys[m], false);
    }

    Histogram::compute(strokes.data(), 0, qsizetype(strokes.size()), p.family, hideZero, &r.dist, &r.distX);

    // Raw counts of the deep peaks, 7 bins of 5 from the threshold. The last bin holds every
    // peak from its left edge up: a bottom-out past the travel is the deepest stroke of all.
    // The edges are the suspension's own, written with or without a peak: each suspension's
    // bars are drawn on them.
    QVector<double> deep(DeepBins, 0.0);
    QVector<double> deepX(DeepBins, 0.0);
    for (int j = 0; j < DeepBins; ++j)
        deepX[j] = p.deep + 5 * j;
    // With a threshold of 70 the left edges run from 70 to 100, so a peak of 83 lands in bin 2 and
    // one of 112 in bin 6.
    for (double peak : deepPeaks) {
        for (int j = 0; j < DeepBins; ++j) {
            const double left = deepX[j];
            if (left <= peak && (j == DeepBins - 1 || peak <= left + 5))
                deep[j] += 1.0;
        }
    }
    r.deep = deep;
    r.deepX = deepX;
    // The inputs are kept beside the result, since the next whole selection has to match them
    // before it may reuse it.
    if (whole) {
        r.keep = true;
        r.kept = {p.travel, p.length, p.family, p.deep, hideZero, r.dist, r.distX, deep, deepX};
    }
    return r;
}

// Defines one getter per result set; Histogram::slot picks the channel's vector, so they all treat
// the index alike.
#define STROKE_ACCESSOR(name, member)                                                                        \
    const QVector<double> &StrokeLength::name(int channel) const { return Histogram::slot(member, channel); }
STROKE_ACCESSOR(strokeLengthDist, m_strokeLengthDist)
STROKE_ACCESSOR(strokeLengthDistXAxis, m_strokeLengthDistXAxis)
STROKE_ACCESSOR(strokeLengthDistSelection, m_strokeLengthDistSelection)
STROKE_ACCESSOR(strokeLengthDistSelectionXAxis, m_strokeLengthDistSelectionXAxis)
STROKE_ACCESSOR(deepStrokeDist, m_deepStrokeDist)
STROKE_ACCESSOR(deepStrokeDistXAxis, m_deepStrokeDistXAxis)
STROKE_ACCESSOR(deepStrokeDistSelection, m_deepStrokeDistSelection)
STROKE_ACCESSOR(deepStrokeDistSelectionXAxis, m_deepStrokeDistSelectionXAxis)
STROKE_ACCESSOR(strokeLengths, m_strokeLengths)
STROKE_ACCESSOR(strokeLengthsAbs, m_strokeLengthsAbs)
STROKE_ACCESSOR(strokeMaxVelocities, m_strokeMaxVelocities)
STROKE_ACCESSOR(strokeMaxVelocityPositions, m_strokeMaxVelocityPositions)
#undef STROKE_ACCESSOR

void StrokeLength::clearResults()
{
    // Lists every result set; one left out would still show the old run's values after a new file
    // starts loading.
    for (Set *set : {&m_strokeLengthDist, &m_strokeLengthDistXAxis, &m_strokeLengthDistSelection,
                     &m_strokeLengthDistSelectionXAxis, &m_deepStrokeDist, &m_deepStrokeDistXAxis,
                     &m_deepStrokeDistSelection, &m_deepStrokeDistSelectionXAxis, &m_strokeLengths,
                     &m_strokeLengthsAbs, &m_strokeMaxVelocities, &m_strokeMaxVelocityPositions})
        Histogram::clearAll(*set);
    // Also gives up the travel series held for the comparison in strokesOf.
    m_wholeSelection.fill(WholeSelection());
}
