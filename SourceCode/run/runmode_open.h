#pragma once

#include "run/runmodebase.h"

#include <QObject>

// Stand-in decoder until this run mode is built: it reads nothing.
class RunMode_Open : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    RunMode_Open(RunStream *stream, RunController *controller);

    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override {}
    void decodeV3X() override {}
};
