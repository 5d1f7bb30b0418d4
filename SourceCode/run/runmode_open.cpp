#include "run/runmode_open.h"

#include "run/runcontroller.h"

RunMode_Open::RunMode_Open(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Open::decode()
{
    // The open mode converts the run to CSV and never shows it.
    Q_EMIT controller->stoppedLoading();
}
