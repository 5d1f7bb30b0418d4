#pragma once

#include "runfile/runmodebase.h"
#include "runfile/runsensors.h"

#include <QObject>
#include <array>
#include <vector>

// What tells a car run from a quad run: where the record words go, what is logged and which
// sensors it has. Everything else of the two modes is the same.
struct VehicleLayout
{
    const char *v2Log; // null: the V2 loader logs no start line
    const char *v3Log;
    bool logNotesPositionV2; // the V2 loader logs the notes position
    // Store channel of the V2 words at offsets 20, 22 and 24 (0: not read).
    std::array<int, 3> v2Words;
    // V2 records carry no brake: brakes 1 and 2 get 1.0 per record instead.
    bool v2BrakeFiller;
    // Store channel of V3 inputs CH1 to CH8 (0: raw channel only).
    std::array<int, 8> v3Inputs;
    std::vector<RunSensors::Sensor> sensors;
};

// Decoder base of the car and quad run modes: the V2 and V3 loaders driven by a layout.
// Z3 ADO files are read through the V3 loader with their own 60-byte records; of their header's
// sensor types only the brake inputs' kinds are taken.
class VehicleRunMode : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override;
    void decodeV3X() override;

protected:
    VehicleRunMode(RunStream *stream, ReadHost *controller, const VehicleLayout &layout);
    // The presence preset of the mode.
    virtual void applyPreset() = 0;

private:
    // Z3 ADO files: the kind each brake input is converted in.
    void takeProBrakeKinds();

    const VehicleLayout &m_layout;
};
