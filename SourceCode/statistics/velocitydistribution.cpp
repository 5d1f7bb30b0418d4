#include "statistics/velocitydistribution.h"

#include "run/rundata.h"

VelocityDistribution::VelocityDistribution(RunData *parent)
    : QObject(parent)
{
}
