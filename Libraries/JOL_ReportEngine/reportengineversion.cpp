#include "jolreportengine_global.h"

// Lets other programs check which engine they loaded.
extern "C" JOL_REPORTENGINE_EXPORT const char *jolReportEngineVersion()
{
    return "1.0";
}
