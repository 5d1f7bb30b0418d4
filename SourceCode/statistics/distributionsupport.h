#pragma once

#include "core/storedseries.h"
#include "core/wholeseriesfigures.h"
#include "runfile/runfacts.h"

#include <limits>

class RunChannels;

// What the distribution objects read of their run besides the channel series.
namespace Distributions {

enum NotesTravel { SuspTravel, WheelTravel };

// A travel of the notes' section (0 front, 1 rear), truncated toward zero to whole
// millimetres. The notes come from the run file: a value that is not a number gives 0 and a
// value beyond +-1e6 mm is held there, so no conversion overflows.
int notesTravel(const RunChannels *run, int section, NotesTravel which);

// Facts of the run: its mode and its number of suspensions.
RunMode runMode(const RunChannels *run);
int suspCount(const RunChannels *run);

// The lowest and highest finite samples of a series; +inf and -inf when it has none.
struct Peaks
{
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    bool any() const { return lowest <= highest; }
};
Peaks peaksOf(const StoredSeries &series);

// The peaks of whole series, kept with each series (shared) so that the selections of an
// unchanged run find them without a pass over every sample. GUI thread, as the distributions
// prepare their counts there.
class KeptPeaks
{
public:
    Peaks of(size_t slot, const StoredSeries &series);
    void clear() { m_kept = {}; }

private:
    std::array<WholeSeriesFigures<Peaks, 1, StoredSeries>, 4> m_kept;
};

// How many bins of `width` a span that ends at `end` needs beyond it to reach `value`; 0 when
// the value lies inside (or is no number), never more than `cap`.
int binsBeyond(double value, double end, double width, int cap);

} // namespace Distributions
