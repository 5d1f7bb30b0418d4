#pragma once

#include <QObject>

// Firmware generation of a unit or run file, and the kind of device that recorded it.
// Stored and exchanged as plain integers.
namespace RunInformations_NS {
Q_NAMESPACE

enum FwVersion {
    V2_0 = 0,
    V2_X = 1,
    V3_X = 2,
    V3_X_PRO = 3,
    ZurozaV1_0 = 4,
    ZurozaV1_1 = 5,
};
Q_ENUM_NS(FwVersion)

enum DeviceType {
    Telemetry = 0,
    Zuroza = 1,
};
Q_ENUM_NS(DeviceType)
} // namespace RunInformations_NS
