#pragma once

#include <QJsonObject>

class RunData;

namespace inspect {

// Every statistic of the run's table model by property name, after the selection manager's
// four operations over the whole run (the handlers ran with the load): numbers as figure()
// writes them, the extents as [min, max]. Call on the GUI thread once the run's calculations
// are finished; it leaves the selection at the whole run.
QJsonObject modelStatistics(RunData &data);

} // namespace inspect
