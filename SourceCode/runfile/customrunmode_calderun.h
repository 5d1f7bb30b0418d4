#pragma once

#include "runfile/runmodebase.h"

#include <QObject>

struct FileHeaderCalderun;

// Decoder of the CALDERUN customer's run files (".jolV"): a V2 bike run and its notes, then a
// customer header and a stream of pressure and external-IMU packets up to the end of the file.
class CustomRunMode_Calderun : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    CustomRunMode_Calderun(RunStream *stream, ReadHost *controller);

    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override {}
    void decodeV3X() override {}

private:
    void readPackets(const FileHeaderCalderun &customer);
};
