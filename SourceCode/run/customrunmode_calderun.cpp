/*
 * A run mode whose decode returns at once, taking nothing from the stream.
 */
#include "run/customrunmode_calderun.h"

CustomRunMode_Calderun::CustomRunMode_Calderun(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void CustomRunMode_Calderun::decode()
{
}
