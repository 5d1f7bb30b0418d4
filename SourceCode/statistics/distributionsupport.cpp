#include "statistics/distributionsupport.h"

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

} // namespace Distributions
