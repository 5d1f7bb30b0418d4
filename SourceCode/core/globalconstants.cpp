#include "core/globalconstants.h"

// One definition per list: every translation unit sees the same objects.
namespace GlobalConstants {
const QStringList DeviceModelsV3 = {"KORVEN-V3", "KORVEN-V3-LITE", "KORVEN-V3-2CONN"};
const QStringList DeviceModelsV3Pro = {"KORVEN-V3-PRO-3CONN", "KORVEN-V3-PRO-5CONN",
                                       "KORVEN-V3-PRO-8CONN"};
const QStringList DeviceModelsAll = {"KORVEN-V2",           "KORVEN-V3",
                                     "KORVEN-V3-LITE",      "KORVEN-V3-2CONN",
                                     "KORVEN-V3-PRO-3CONN", "KORVEN-V3-PRO-5CONN",
                                     "KORVEN-V3-PRO-8CONN", "PELDRIN-0"};
const QStringList RunModes = {"MTB", "MX", "QUAD", "CAR", "HALTRIVE", "OPEN", "KORVEN-V3-TORVANESK"};
const QStringList SamplingModes = {"DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE"};
// The customer run type, then every customer build of the bike unit.
const QStringList CustomerIds = {
    "CALDERUN",
#define JOL_CUSTOMER(id, ...) id,
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
};
const QStringList SamplingRates = {"1000", "500"};
const QStringList Languages = {"en", "it", "fr"};
} // namespace GlobalConstants
