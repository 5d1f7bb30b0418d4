#include "statistics/brakesdistribution.h"

#include "run/rundata.h"

BrakesDistribution::BrakesDistribution(RunData *parent)
    : QObject(parent)
{
}
