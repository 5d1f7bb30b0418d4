#include "statistics/speeddistribution.h"

#include "run/rundata.h"

SpeedDistribution::SpeedDistribution(RunData *parent)
    : QObject(parent)
{
}
