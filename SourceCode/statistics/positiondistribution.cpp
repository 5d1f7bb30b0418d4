#include "statistics/positiondistribution.h"

#include "run/rundata.h"

PositionDistribution::PositionDistribution(RunData *parent)
    : QObject(parent)
{
}
