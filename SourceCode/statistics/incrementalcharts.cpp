#include "statistics/incrementalcharts.h"

#include "run/rundata.h"

IncrementalCharts::IncrementalCharts(RunData *parent)
    : QObject(parent)
{
}
