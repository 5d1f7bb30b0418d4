#pragma once

#include "runfile/runmode_vehicle.h"

// Decoder of quad runs (".jol" with run type "QUAD"): three suspensions and two brakes.
class RunMode_Quad : public VehicleRunMode
{
    Q_OBJECT

public:
    RunMode_Quad(RunStream *stream, ReadHost *controller);

protected:
    void applyPreset() override;
};
