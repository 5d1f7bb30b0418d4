#include "statistics/strokelength.h"

#include "run/rundata.h"

StrokeLength::StrokeLength(RunData *parent)
    : QObject(parent)
{
}
