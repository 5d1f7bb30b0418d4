#include "statistics/accelerationdistribution.h"

#include "run/rundata.h"

AccelerationDistribution::AccelerationDistribution(RunData *parent)
    : QObject(parent)
{
}
