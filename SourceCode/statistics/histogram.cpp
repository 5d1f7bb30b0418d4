#include "statistics/histogram.h"

#include "core/functions.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Histogram {

namespace {

// Below this many samples a range is counted on the caller's thread.
constexpr qsizetype ChunkSamples = qsizetype(1) << 16;

} // namespace

namespace {

// Into how many parts a count of this many samples is cut: one per thread of the pool, none
// shorter than ChunkSamples.
size_t partsFor(qsizetype samples)
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    return size_t(std::max<qsizetype>(1, std::min<qsizetype>(threads, samples / ChunkSamples)));
}

// The parts side by side: the caller counts too, and helpers of the global pool join as its
// threads free up, so a caller that is itself a pool task never waits for a queued part.
void runParts(size_t parts, const std::function<void(size_t)> &part)
{
    Functions::Jobs jobs;
    jobs.reserve(parts);
    for (size_t k = 0; k < parts; ++k)
        jobs.emplace_back([&part, k] { part(k); });
    Functions::runJobs(jobs);
}

// The bin edges: bin j is [lo[j], hi[j]], the very expressions of the literal rule.
struct Edges
{
    std::vector<double> lo;
    std::vector<double> hi;
};

Edges edgesOf(const Family &family)
{
    Edges edges;
    edges.lo.resize(size_t(family.bins));
    edges.hi.resize(size_t(family.bins));
    for (int j = 0; j < family.bins; ++j) {
        edges.lo[size_t(j)] = leftEdge(family, j);
        edges.hi[size_t(j)] = rightEdge(family, j);
    }
    return edges;
}

// Every sample against every bin. Serves layouts whose edges do not rise (a negative or
// non-finite width from hostile notes), where the lookup below does not apply.
template <class Samples>
quint64 countLiteral(Samples samples, qsizetype from, qsizetype to, const Edges &edges, int bins, quint64 *counts)
{
    quint64 hits = 0;
    for (qsizetype k = from; k < to; ++k) {
        const double s = samples[k];
        for (int j = 0; j < bins; ++j) {
            if (edges.lo[size_t(j)] <= s && s <= edges.hi[size_t(j)]) {
                ++counts[j];
                ++hits;
            }
        }
    }
    return hits;
}

// The same counts through a lookup. Both edge lists rise (not strictly: a width of 0 gives
// one point), so the bins holding a sample are contiguous: find one from the candidate
// (s - origin) / width, then take the neighbours that hold it too.
template <class Samples>
quint64 countLookup(Samples samples, qsizetype from, qsizetype to, const Edges &edges, const Family &family,
                    quint64 *counts)
{
    const int last = family.bins - 1;
    const double *lo = edges.lo.data();
    const double *hi = edges.hi.data();
    const double low = lo[0];
    const double high = hi[last];
    const double origin = family.origin;
    const double inverse = family.width > 0 ? 1.0 / family.width : 0.0;
    // Consecutive samples often fall in the same bin: four interleaved copies of the counts
    // keep the increments from waiting on each other.
    constexpr int Lanes = 4;
    const size_t bins = size_t(family.bins);
    std::vector<quint64> lanes(Lanes * bins, 0);
    quint64 hits = 0;
    for (qsizetype k = from; k < to; ++k) {
        const double s = samples[k];
        if (!(s >= low && s <= high)) // outside the span, or NaN
            continue;
        quint64 *lane = lanes.data() + size_t(k & (Lanes - 1)) * bins;
        const double guess = (s - origin) * inverse;
        int c = guess >= double(last) ? last : (guess > 0 ? int(guess) : 0);
        while (c > 0 && s < lo[c])
            --c;
        while (c < last && s > hi[c])
            ++c;
        if (s < lo[c] || s > hi[c]) // between two bins that do not touch
            continue;
        ++lane[c];
        ++hits;
        for (int j = c - 1; j >= 0 && hi[j] >= s; --j) {
            ++lane[j];
            ++hits;
        }
        for (int j = c + 1; j <= last && lo[j] <= s; ++j) {
            ++lane[j];
            ++hits;
        }
    }
    for (int l = 0; l < Lanes; ++l) {
        for (size_t j = 0; j < bins; ++j)
            counts[j] += lanes[size_t(l) * bins + j];
    }
    return hits;
}

// Threshold bins: the last bin whose left edge the sample reaches, once per sample.
template <class Samples>
quint64 countThresholds(Samples samples, qsizetype from, qsizetype to, const Edges &edges, int bins, quint64 *counts)
{
    quint64 hits = 0;
    for (qsizetype k = from; k < to; ++k) {
        const double s = samples[k];
        if (!std::isfinite(s))
            continue;
        for (int j = bins - 1; j >= 0; --j) {
            if (edges.lo[size_t(j)] <= s) {
                ++counts[j];
                ++hits;
                break;
            }
        }
    }
    return hits;
}

bool rises(const std::vector<double> &edges)
{
    for (size_t j = 0; j < edges.size(); ++j) {
        if (!std::isfinite(edges[j]) || (j > 0 && edges[j] < edges[j - 1]))
            return false;
    }
    return true;
}

} // namespace

namespace {

struct Prepared
{
    Edges edges;
    bool lookup = false;
    qsizetype length = 0;
    qsizetype offset = 0; // where the job's samples start when all jobs' ranges are laid end to end
};

quint64 countPart(const Job &job, const Prepared &p, qsizetype a, qsizetype b, quint64 *counts)
{
    // The samples' form is looked at once per part: the loops read its elements.
    const auto count = [&](auto samples) {
        if (job.family->thresholds)
            return countThresholds(samples, a, b, p.edges, job.family->bins, counts);
        return p.lookup ? countLookup(samples, a, b, p.edges, *job.family, counts)
                        : countLiteral(samples, a, b, p.edges, job.family->bins, counts);
    };
    if (job.samples)
        return count(job.samples);
    return job.stored->read(count);
}

// The series a job's result may be kept with: the StoredSeries it reads, or the vector its
// samples point into; false when there is none.
bool keptInput(const Job &job, StoredSeries *input)
{
    if (!job.samples && job.stored) {
        *input = *job.stored;
        return true;
    }
    if (job.series && job.samples && job.series->constData() == job.samples) {
        *input = StoredSeries(*job.series);
        return true;
    }
    return false;
}

// The counts and hits of every job. All ranges laid end to end are cut into one piece per
// thread, so a set of histograms waits for its threads once.
void countAll(const std::vector<Job> &jobs, std::vector<std::vector<quint64>> *counts, std::vector<quint64> *hits)
{
    std::vector<Prepared> prepared(jobs.size());
    qsizetype total = 0;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const Job &job = jobs[k];
        Prepared &p = prepared[k];
        (*counts)[k].assign(size_t(std::max(job.family->bins, 0)), 0);
        if (job.family->bins < 1 || (!job.samples && !job.stored) || job.to <= job.from)
            continue;
        p.edges = edgesOf(*job.family);
        p.lookup = rises(p.edges.lo) && rises(p.edges.hi);
        p.length = job.to - job.from;
        p.offset = total;
        total += p.length;
    }
    const size_t parts = partsFor(total);
    if (parts < 2) {
        for (size_t k = 0; k < jobs.size(); ++k) {
            if (prepared[k].length > 0)
                (*hits)[k] = countPart(jobs[k], prepared[k], jobs[k].from, jobs[k].to, (*counts)[k].data());
        }
        return;
    }

    // Whole-number partial counts: any split adds up to the same result.
    struct Partial
    {
        std::vector<std::vector<quint64>> counts;
        std::vector<quint64> hits;
    };
    std::vector<Partial> partial(parts);
    runParts(parts, [&](size_t part) {
        Partial &mine = partial[part];
        mine.counts.resize(jobs.size());
        mine.hits.assign(jobs.size(), 0);
        const qsizetype start = total * qsizetype(part) / qsizetype(parts);
        const qsizetype end = total * qsizetype(part + 1) / qsizetype(parts);
        for (size_t k = 0; k < jobs.size(); ++k) {
            const Prepared &p = prepared[k];
            const qsizetype a = std::max(start, p.offset);
            const qsizetype b = std::min(end, p.offset + p.length);
            if (p.length == 0 || a >= b)
                continue;
            mine.counts[k].assign((*counts)[k].size(), 0);
            mine.hits[k] = countPart(jobs[k], p, jobs[k].from + (a - p.offset), jobs[k].from + (b - p.offset),
                                     mine.counts[k].data());
        }
    });

    for (const Partial &mine : partial) {
        for (size_t k = 0; k < jobs.size(); ++k) {
            (*hits)[k] += mine.hits[k];
            for (size_t j = 0; j < mine.counts[k].size(); ++j)
                (*counts)[k][j] += mine.counts[k][j];
        }
    }
}

// Layouts with more bins than this keep no blocks (a hostile file's layout must not make the
// kept counts huge).
constexpr int MaxBlockBins = 4096;

bool keepsBlocks(const Job &job)
{
    return job.family->bins >= 1 && job.family->bins <= MaxBlockBins;
}

// The counts and hits of every job (keepsBlocks) block by block, blocks of
// RunResults::BlockSamples from the job's start (the last may be shorter), and each job's
// totals, the sums of its blocks. The blocks of all jobs are shared out over the threads; each
// writes only its own blocks.
void countBlocks(const std::vector<Job> &jobs, std::vector<std::vector<quint64>> *counts, std::vector<quint64> *hits,
                 std::vector<RunResults::Blocks> *blocks)
{
    constexpr qsizetype B = RunResults::BlockSamples;
    struct Piece
    {
        size_t job;
        qsizetype block;
    };
    std::vector<Prepared> prepared(jobs.size());
    std::vector<Piece> pieces;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const Job &job = jobs[k];
        const size_t bins = size_t(std::max(job.family->bins, 0));
        (*counts)[k].assign(bins, 0);
        (*hits)[k] = 0;
        RunResults::Blocks &b = (*blocks)[k];
        b = RunResults::Blocks();
        if (bins < 1 || (!job.samples && !job.stored) || job.to <= job.from)
            continue;
        Prepared &p = prepared[k];
        p.edges = edgesOf(*job.family);
        p.lookup = rises(p.edges.lo) && rises(p.edges.hi);
        p.length = job.to - job.from;
        const qsizetype n = (p.length + B - 1) / B;
        b.counts.assign(size_t(n) * bins, 0);
        b.hits.assign(size_t(n), 0);
        for (qsizetype i = 0; i < n; ++i)
            pieces.push_back({k, i});
    }
    const auto countRun = [&](size_t start, size_t end) {
        std::vector<quint64> scratch;
        for (size_t i = start; i < end; ++i) {
            const Piece &piece = pieces[i];
            const Job &job = jobs[piece.job];
            const size_t bins = size_t(job.family->bins);
            const qsizetype a = job.from + piece.block * B;
            const qsizetype e = std::min(job.to, a + B);
            scratch.assign(bins, 0);
            RunResults::Blocks &b = (*blocks)[piece.job];
            b.hits[size_t(piece.block)] = countPart(job, prepared[piece.job], a, e, scratch.data());
            quint32 *out = b.counts.data() + size_t(piece.block) * bins;
            for (size_t j = 0; j < bins; ++j)
                out[j] = quint32(scratch[j]);
        }
    };
    const size_t parts = partsFor(qsizetype(pieces.size()) * B);
    if (parts < 2) {
        countRun(0, pieces.size());
    } else {
        runParts(parts, [&countRun, &pieces, parts](size_t part) {
            countRun(pieces.size() * part / parts, pieces.size() * (part + 1) / parts);
        });
    }
    for (size_t k = 0; k < jobs.size(); ++k) {
        const RunResults::Blocks &b = (*blocks)[k];
        std::vector<quint64> &total = (*counts)[k];
        const size_t bins = total.size();
        for (size_t i = 0; i < b.hits.size(); ++i) {
            (*hits)[k] += b.hits[i];
            const quint32 *in = b.counts.data() + i * bins;
            for (size_t j = 0; j < bins; ++j)
                total[j] += in[j];
        }
    }
}

} // namespace

quint64 count(const double *samples, qsizetype from, qsizetype to, const Family &family, quint64 *counts)
{
    Job job;
    job.samples = samples;
    job.from = from;
    job.to = to;
    job.family = &family;
    std::vector<std::vector<quint64>> jobCounts(1);
    std::vector<quint64> hits(1, 0);
    countAll({job}, &jobCounts, &hits);
    for (size_t j = 0; j < jobCounts[0].size(); ++j)
        counts[j] += jobCounts[0][j];
    return hits[0];
}

QVector<double> xAxis(const Family &family)
{
    QVector<double> x(std::max(family.bins, 0), 0.0);
    for (int j = 0; j < family.bins; ++j)
        x[j] = leftEdge(family, j) + family.xOffset;
    return x;
}

namespace {

// A job's heights and x positions from its counts and hits.
void finish(const Job &job, const std::vector<quint64> &counts, quint64 hits)
{
    const Family &family = *job.family;
    const int bins = std::max(family.bins, 0);
    // The hit count as the literal rule keeps it: a double that grows by one per hit.
    const double divisor = double(family.hitStart) + double(hits);
    QVector<double> out(bins, 0.0);
    if (divisor != 0.0) {
        for (int j = 0; j < bins; ++j)
            out[j] = double(counts[size_t(j)]) / divisor * family.scale;
    }
    if (job.hideZero) {
        for (int b : family.hideZeroBins) {
            if (b >= 0 && b < bins)
                out[b] = 0.0;
        }
    }
    *job.values = std::move(out);
    *job.xAxis = xAxis(family);
}

} // namespace

void computeAll(const std::vector<Job> &jobs)
{
    std::vector<std::vector<quint64>> counts(jobs.size());
    std::vector<quint64> hits(jobs.size(), 0);
    countAll(jobs, &counts, &hits);
    for (size_t k = 0; k < jobs.size(); ++k)
        finish(jobs[k], counts[k], hits[k]);
}

void compute(const double *samples, qsizetype from, qsizetype to, const Family &family, bool hideZero,
             QVector<double> *values, QVector<double> *xAxisOut)
{
    computeAll({Job{samples, from, to, &family, hideZero, values, xAxisOut}});
}

std::vector<Job> axesJobs(const std::array<const SeriesVector *, 3> &axes, qsizetype n, qsizetype from, qsizetype to,
                          const Family &family, bool hideZero, std::array<QVector<double>, 3> *values,
                          QVector<double> *xAxisOut)
{
    std::vector<Job> jobs;
    for (size_t axis = 0; axis < axes.size(); ++axis) {
        const SeriesVector &series = *axes[axis];
        const Range range = clip(from, to, std::min<qsizetype>(n, series.size()));
        jobs.push_back(
            {series.constData(), range.from, range.to, &family, hideZero, &(*values)[axis], xAxisOut, &series});
    }
    return jobs;
}

void computeAxes(const std::array<const SeriesVector *, 3> &axes, qsizetype n, qsizetype from, qsizetype to,
                 const Family &family, bool hideZero, std::array<QVector<double>, 3> *values, QVector<double> *xAxisOut)
{
    computeAll(axesJobs(axes, n, from, to, family, hideZero, values, xAxisOut));
}

bool operator==(const Family &a, const Family &b)
{
    return a.bins == b.bins && a.width == b.width && a.origin == b.origin && a.xOffset == b.xOffset
        && a.hitStart == b.hitStart && a.scale == b.scale && a.hideZeroBins == b.hideZeroBins
        && a.rightEdgeFromLeft == b.rightEdgeFromLeft && a.thresholds == b.thresholds;
}

const RunResults::Kept *RunResults::find(const Job &job) const
{
    StoredSeries input;
    if (!keptInput(job, &input))
        return nullptr;
    for (const Kept &kept : this->kept()) {
        if (kept.series.isSharedWith(input) && kept.from == job.from && kept.to == job.to
            && kept.hideZero == job.hideZero && kept.family == *job.family)
            return &kept;
    }
    return nullptr;
}

const RunResults::Kept *RunResults::findCovering(const Job &job) const
{
    StoredSeries input;
    if (!keptInput(job, &input))
        return nullptr;
    for (const Kept &kept : this->kept()) {
        const qsizetype outside = (job.from - kept.from) + (kept.to - job.to);
        if (kept.series.isSharedWith(input) && kept.from <= job.from && job.to <= kept.to
            && outside < job.to - job.from && kept.family == *job.family)
            return &kept;
    }
    return nullptr;
}

const RunResults::Kept *RunResults::findBlocked(const Job &job) const
{
    StoredSeries input;
    if (!keptInput(job, &input))
        return nullptr;
    for (const Kept &kept : this->kept()) {
        if (kept.blocks.isEmpty() || !kept.series.isSharedWith(input) || job.from < kept.from || kept.to < job.to
            || kept.family != *job.family)
            continue;
        const qsizetype first = (job.from - kept.from + BlockSamples - 1) / BlockSamples;
        const qsizetype last = (job.to - kept.from) / BlockSamples;
        if (last > first)
            return &kept;
    }
    return nullptr;
}

const std::vector<RunResults::Kept> &RunResults::kept() const
{
    static const std::vector<Kept> none;
    return m_kept ? *m_kept : none;
}

void RunResults::compute(const std::vector<Job> &jobs, bool selection)
{
    if (!selection) {
        // The inputs are replaced even when the new count fails half-way: nothing stale stays.
        m_kept.reset();
        auto kept = std::make_shared<std::vector<Kept>>();
        // The jobs that are kept count block by block, the others as computeAll() does.
        std::vector<Job> blocked, plain;
        std::vector<std::pair<bool, size_t>> where(jobs.size());
        for (size_t k = 0; k < jobs.size(); ++k) {
            StoredSeries input;
            const bool kept = keptInput(jobs[k], &input) && keepsBlocks(jobs[k]);
            where[k] = {kept, kept ? blocked.size() : plain.size()};
            (kept ? blocked : plain).push_back(jobs[k]);
        }
        std::vector<std::vector<quint64>> blockedCounts(blocked.size()), plainCounts(plain.size());
        std::vector<quint64> blockedHits(blocked.size(), 0), plainHits(plain.size(), 0);
        std::vector<Blocks> blocks(blocked.size());
        countBlocks(blocked, &blockedCounts, &blockedHits, &blocks);
        countAll(plain, &plainCounts, &plainHits);
        for (size_t k = 0; k < jobs.size(); ++k) {
            const Job &job = jobs[k];
            const size_t i = where[k].second;
            std::vector<quint64> &counts = where[k].first ? blockedCounts[i] : plainCounts[i];
            const quint64 hits = where[k].first ? blockedHits[i] : plainHits[i];
            finish(job, counts, hits);
            StoredSeries input;
            if (keptInput(job, &input))
                kept->push_back({input, job.from, job.to, *job.family, job.hideZero, *job.values, *job.xAxis,
                                 std::move(counts), hits, where[k].first ? std::move(blocks[i]) : Blocks()});
        }
        m_kept = std::move(kept);
        return;
    }
    computeSelection(jobs);
}

namespace {

// The jobs' inputs copied on the GUI thread (families, and series shared, not copied) and a
// count over them that writes only its own results: count() runs on any thread with jobs that
// read the copies and write into the task's own vectors, and returns what it takes over first;
// the take-over then writes each job's values and x positions.
Functions::Prepared prepareCount(const std::vector<Job> &jobs,
                                 std::function<Functions::TakeOver(const std::vector<Job> &)> count)
{
    struct Input
    {
        Job job;
        Family family;
        SeriesVector series;
        StoredSeries stored;
    };
    auto inputs = std::make_shared<std::vector<Input>>();
    inputs->reserve(jobs.size());
    for (const Job &job : jobs) {
        Input in{job, *job.family, job.series ? *job.series : SeriesVector(),
                 job.stored ? *job.stored : StoredSeries()};
        // A job reads the samples of its series: the copy shares them.
        Q_ASSERT(!job.samples || job.series);
        inputs->push_back(std::move(in));
    }
    return [inputs, count = std::move(count)]() -> Functions::TakeOver {
        const size_t n = inputs->size();
        auto out = std::make_shared<std::vector<std::pair<QVector<double>, QVector<double>>>>(n);
        std::vector<Job> own(n);
        for (size_t k = 0; k < n; ++k) {
            const Input &in = (*inputs)[k];
            Job &job = own[k];
            job = in.job;
            job.family = &in.family;
            job.series = in.job.series ? &in.series : nullptr;
            job.samples = in.job.samples ? in.series.constData() : nullptr;
            job.stored = in.job.stored ? &in.stored : nullptr;
            job.values = &(*out)[k].first;
            job.xAxis = &(*out)[k].second;
        }
        const Functions::TakeOver first = count(own);
        return [inputs, out, first] {
            if (first)
                first();
            for (size_t k = 0; k < inputs->size(); ++k) {
                const Job &job = (*inputs)[k].job;
                *job.values = (*out)[k].first;
                *job.xAxis = (*out)[k].second;
            }
        };
    };
}

} // namespace

Functions::Prepared prepareAll(const std::vector<Job> &jobs)
{
    return prepareCount(jobs, [](const std::vector<Job> &own) {
        computeAll(own);
        return Functions::TakeOver();
    });
}

Functions::Prepared RunResults::prepareSelection(const std::vector<Job> &jobs) const
{
    return prepareCount(jobs, [results = *this](const std::vector<Job> &own) {
        results.computeSelection(own);
        return Functions::TakeOver();
    });
}

Functions::Prepared RunResults::prepareRun(const std::vector<Job> &jobs)
{
    return prepareCount(jobs, [this](const std::vector<Job> &own) -> Functions::TakeOver {
        RunResults counted;
        counted.compute(own, false);
        // The kept list is replaced whole: a selection prepared before keeps the one it copied.
        return [this, kept = counted.m_kept] { m_kept = kept; };
    });
}

void RunResults::computeSelection(const std::vector<Job> &jobs) const
{
    std::vector<Job> counted;
    // A selection inside a kept range with blocks adds the whole blocks it covers and counts
    // its two ends; one that covers most of a kept range counts only the samples outside it and
    // takes them from the kept counts: counts are whole numbers, so both are exact.
    struct FromBlocks
    {
        const Job *job;
        const Kept *kept;
        qsizetype first; // the whole blocks first .. last - 1
        qsizetype last;
    };
    std::vector<FromBlocks> fromBlocks;
    std::vector<Job> ends;
    std::vector<Job> outside;
    std::vector<std::pair<const Job *, const Kept *>> fromKept;
    for (const Job &job : jobs) {
        if (const Kept *kept = find(job)) {
            *job.values = kept->values;
            *job.xAxis = kept->xAxis;
        } else if (const Kept *blocked = findBlocked(job)) {
            const qsizetype first = (job.from - blocked->from + BlockSamples - 1) / BlockSamples;
            const qsizetype last = (job.to - blocked->from) / BlockSamples;
            Job head = job;
            head.to = blocked->from + first * BlockSamples;
            Job tail = job;
            tail.from = blocked->from + last * BlockSamples;
            ends.push_back(head);
            ends.push_back(tail);
            fromBlocks.push_back({&job, blocked, first, last});
        } else if (const Kept *covering = findCovering(job)) {
            Job before = job;
            before.from = covering->from;
            before.to = job.from;
            Job after = job;
            after.from = job.to;
            after.to = covering->to;
            outside.push_back(before);
            outside.push_back(after);
            fromKept.emplace_back(&job, covering);
        } else {
            counted.push_back(job);
        }
    }
    if (!fromKept.empty()) {
        std::vector<std::vector<quint64>> counts(outside.size());
        std::vector<quint64> hits(outside.size(), 0);
        countAll(outside, &counts, &hits);
        for (size_t k = 0; k < fromKept.size(); ++k) {
            const Kept &kept = *fromKept[k].second;
            std::vector<quint64> inside = kept.counts;
            for (size_t j = 0; j < inside.size(); ++j)
                inside[j] -= counts[2 * k][j] + counts[2 * k + 1][j];
            finish(*fromKept[k].first, inside, kept.hits - hits[2 * k] - hits[2 * k + 1]);
        }
    }
    if (!fromBlocks.empty()) {
        std::vector<std::vector<quint64>> counts(ends.size());
        std::vector<quint64> hits(ends.size(), 0);
        countAll(ends, &counts, &hits);
        for (size_t k = 0; k < fromBlocks.size(); ++k) {
            const FromBlocks &f = fromBlocks[k];
            std::vector<quint64> inside = counts[2 * k];
            quint64 insideHits = hits[2 * k] + hits[2 * k + 1];
            const size_t bins = inside.size();
            for (size_t j = 0; j < bins; ++j)
                inside[j] += counts[2 * k + 1][j];
            for (qsizetype b = f.first; b < f.last; ++b) {
                insideHits += f.kept->blocks.hits[size_t(b)];
                const quint32 *in = f.kept->blocks.counts.data() + size_t(b) * bins;
                for (size_t j = 0; j < bins; ++j)
                    inside[j] += in[j];
            }
            finish(*f.job, inside, insideHits);
        }
    }
    if (!counted.empty())
        computeAll(counted);
}

Range clip(qsizetype from, qsizetype to, qsizetype length)
{
    Range range;
    range.from = std::max<qsizetype>(from, 0);
    range.to = std::min<qsizetype>(to, std::max<qsizetype>(length, 0));
    if (range.to < range.from)
        range.to = range.from;
    return range;
}

qsizetype indexAt(qsizetype n, double ratio)
{
    const double product = double(n) * ratio;
    // A NaN or far-off ratio must not reach the conversion; any negative index clips to 0.
    if (std::isnan(product))
        return 0;
    if (product <= -1.0)
        return -1;
    if (product >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return qsizetype(int(product));
}

const QVector<double> &emptySeries()
{
    static const QVector<double> empty;
    return empty;
}

bool hideZeroFromArgument(int argument, bool current)
{
    if (argument == 1)
        return true;
    if (argument == 0)
        return false;
    return current;
}

} // namespace Histogram
