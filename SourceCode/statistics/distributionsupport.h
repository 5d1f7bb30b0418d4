#pragma once

#include "runfile/runfacts.h"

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

} // namespace Distributions
