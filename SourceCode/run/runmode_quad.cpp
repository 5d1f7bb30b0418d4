/*
 * Passes stream and controller to the base; decode() appends no samples.
 */
#include "run/runmode_quad.h"

RunMode_Quad::RunMode_Quad(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Quad::decode()
{
}
