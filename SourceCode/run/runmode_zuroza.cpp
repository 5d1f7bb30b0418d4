#include "run/runmode_zuroza.h"

RunMode_Zuroza::RunMode_Zuroza(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Zuroza::decode()
{
}
