#include "statistics/pressuredistribution.h"

#include "run/rundata.h"

PressureDistribution::PressureDistribution(RunData *parent)
    : QObject(parent)
{
}
