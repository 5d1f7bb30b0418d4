#include "statistics/gyrodistribution.h"

#include "run/rundata.h"

GyroDistribution::GyroDistribution(RunData *parent)
    : QObject(parent)
{
}
