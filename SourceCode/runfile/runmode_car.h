#pragma once

#include "runfile/runmode_vehicle.h"

// Decoder of car runs (".jol" with run type "CAR"): one suspension per corner.
class RunMode_Car : public VehicleRunMode
{
    Q_OBJECT

public:
    RunMode_Car(RunStream *stream, ReadHost *controller);

protected:
    void applyPreset() override;
};
