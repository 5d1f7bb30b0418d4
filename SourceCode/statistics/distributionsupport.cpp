/*
 * Gives the distributions facts of their run, namely travels from its notes, its mode and its
 * suspension count, and the extremes of a series. KeptPeaks::of() answers from a slot while the
 * series there is unchanged, and otherwise runs the full scan of peaksOf() and keeps what it
 * finds. binsBeyond() turns a value past the end of a layout into a capped number of extra bins.
 */
#include "statistics/distributionsupport.h"

#include "core/functions.h"

#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "channels/runchannels.h"
#include "runfile/runheader.h"
#include "runfile/suspwheelsectiondata.h"

#include <QLatin1String>

#include <algorithm>
#include <cmath>

namespace Distributions {

int notesTravel(const RunChannels *run, int section, NotesTravel which)
{
    const NotesDataManager *notes = run->notes()->notesData();
    const SuspWheelSectionData *data = notes ? notes->section(section) : nullptr;
    // A result of 0 can therefore also mean that there are no notes or no such section.
    if (!data)
        return 0;
    const double value = which == SuspTravel ? data->suspTravel() : data->wheelTravel();
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -1e6, 1e6));
}

RunMode runMode(const RunChannels *run)
{
    return run->header()->runMode();
}

int suspCount(const RunChannels *run)
{
    return run->header()->suspCount();
}

Peaks peaksOf(const StoredSeries &series)
{
    // A long run's series in parts side by side (the distributions ask on the GUI thread). The
    // parts' peaks are joined in order, each keeping the first of equal values (-0.0 and 0.0),
    // as one pass in order does.
    constexpr int PartRows = 1 << 19;
    const int n = series.size();
    // Rounded up: 524288 samples make one part, 524289 make two. An empty series still gets one
    // part, which leaves the infinities in place.
    const int parts = std::max(1, (n + PartRows - 1) / PartRows);
    std::vector<Peaks> found(static_cast<size_t>(parts));
    const auto part = [&series, &found, n](int i) {
        series.read([&](auto x) {
            Peaks p;
            const int end = std::min(n, (i + 1) * PartRows);
            for (int k = i * PartRows; k < end; ++k) {
                const double v = x[k];
                if (!std::isfinite(v))
                    continue;
                p.lowest = std::min(p.lowest, v);
                p.highest = std::max(p.highest, v);
            }
            // Each part writes only its own element, so the parts need no lock.
            found[size_t(i)] = p;
            return 0;
        });
    };
    if (parts == 1) {
        part(0);
    } else {
        Functions::Jobs jobs;
        for (int i = 0; i < parts; ++i)
            jobs.push_back([&part, i] { part(i); });
        Functions::runJobs(jobs);
    }
    Peaks p;
    for (const Peaks &f : found) {
        p.lowest = std::min(p.lowest, f.lowest);
        p.highest = std::max(p.highest, f.highest);
    }
    return p;
}

Peaks KeptPeaks::of(size_t slot, const StoredSeries &series)
{
    // A slot past the array still gets a correct answer, just not a kept one.
    if (slot >= m_kept.size())
        return peaksOf(series);
    WholeSeriesFigures<Peaks, 1, StoredSeries> &kept = m_kept[slot];
    if (const Peaks *found = kept.find({&series}, 0, series.size()))
        return *found;
    const Peaks p = peaksOf(series);
    kept.keep({&series}, 0, series.size(), p);
    return p;
}

int binsBeyond(double value, double end, double width, int cap)
{
    if (!(value > end) || !(width > 0) || !std::isfinite(value))
        return 0;
    // With end 250, width 20 and value 275 this is ceil(1.25) = 2. The cap is compared as a
    // double, before a huge quotient could overflow the int.
    const double bins = std::ceil((value - end) / width);
    return bins >= double(cap) ? cap : int(bins);
}

} // namespace Distributions
