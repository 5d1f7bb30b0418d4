#pragma once

#include "core/chartsvisibmgr.h"
#include "runfile/runsensors.h"

// Which charts, rows and panels the views show for a run: the chart flags its sensors raise.
namespace ChartFlags {
// The flags of a run with these sensors; a sensor raises the flag of the charts that draw it.
ChartsVisibMgr::Flags forSensors(const RunSensors &sensors);
} // namespace ChartFlags
