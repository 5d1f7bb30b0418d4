#include "runfile/runmode_quad.h"

#include "runfile/readfacts.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"

namespace {
using C = ReadHost;
using S = RunSensors;
const VehicleLayout QuadLayout{
    nullptr,
    nullptr,
    true,
    {C::Suspension1 + 2, C::Brake1, C::Brake1 + 1},
    false,
    {C::Suspension1, C::Suspension1 + 1, C::Suspension1 + 2, C::Brake1, C::Brake1 + 1, 0, 0, 0},
    {S::InternalImu, S::Gps, S::Suspension1, S::Suspension2, S::Suspension3, S::Brake1, S::Brake2},
};
} // namespace

RunMode_Quad::RunMode_Quad(RunStream *stream, ReadHost *controller)
    : VehicleRunMode(stream, controller, QuadLayout)
{
    // The setter names front left, front right and rear only when the count changes.
    setSuspCount(3);
}

void RunMode_Quad::applyPreset()
{
    read->presetQuad();
}
