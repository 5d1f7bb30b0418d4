#pragma once

#include <QObject>
#include <QStringList>

// Constant lists shared by every source file. Where a list is used for an index, the stored
// index is the position in the list, so the order never changes.
namespace GlobalConstants {
extern const QStringList DeviceModelsV3;
extern const QStringList DeviceModelsV3Pro;
extern const QStringList DeviceModelsAll;
extern const QStringList RunModes;
extern const QStringList SamplingModes;
extern const QStringList CustomerIds;
extern const QStringList SamplingRates;
extern const QStringList Languages;
} // namespace GlobalConstants

using GlobalConstants::CustomerIds;
using GlobalConstants::DeviceModelsAll;
using GlobalConstants::DeviceModelsV3;
using GlobalConstants::DeviceModelsV3Pro;
using GlobalConstants::Languages;
using GlobalConstants::RunModes;
using GlobalConstants::SamplingModes;
using GlobalConstants::SamplingRates;

// Enumerations that QML sees through the module "JolEnums"; values are stored as integers.
namespace GlobalEnums {
Q_NAMESPACE

enum JolViews {
    StackView = 0,
    SuspensionView = 1,
    PositionDistView = 2,
    VelocityDistView = 3,
    DynamicBalanceView = 4,
    StrokeLengthView = 5,
    ImuDistView = 6,
    AccelerometerDistView = 7,
    BrakesSpeedDistView = 8,
    PosVsVeloView = 9,
    IncremChartsView = 10,
    ImuChartsView = 11,
    SummaryView = 12,
    ComparisonView = 13,
    AutoTuningView = 14,
    NotesView = 15,
    PressureDistView = 16,
    FrequencyAnalysisView = 17,
};
Q_ENUM_NS(JolViews)
} // namespace GlobalEnums

namespace SuspensionTravel_NS {
Q_NAMESPACE

enum SuspTravelType {
    None = 0,
    Suspension = 1,
    Wheel = 2,
};
Q_ENUM_NS(SuspTravelType)

enum SuspTravelUnit {
    Percent = 0,
    Millim = 1,
};
Q_ENUM_NS(SuspTravelUnit)
} // namespace SuspensionTravel_NS

namespace ExportRun_NS {
Q_NAMESPACE

enum ExportRunType {
    SelectionOnly = 0,
    SelectionWithoutStops = 1,
    AsCSV = 2,
    SelectionAsCSV = 3,
    VideoOverlayData = 4,
    SelectionForLinkage = 5,
    SummaryOnlyAsCSV = 6,
};
Q_ENUM_NS(ExportRunType)
} // namespace ExportRun_NS

namespace AutoTuning_NS {
Q_NAMESPACE

enum RiderLevel {
    Beginner = 0,
    Intermediate = 1,
    Advanced = 2,
};
Q_ENUM_NS(RiderLevel)

enum Discipline {
    Gravity = 0,
    CrossCountry = 1,
    Motocross = 2,
    Enduro = 3,
};
Q_ENUM_NS(Discipline)

enum Terrain {
    Rough = 0,
    Mixed = 1,
    Smooth = 2,
};
Q_ENUM_NS(Terrain)
} // namespace AutoTuning_NS

namespace MapCharacteristics_NS {
Q_NAMESPACE

enum MapChars {
    None = 0,
    GpsSpeed = 1,
    SensorSpeed = 2,
    IMU = 3,
    Brakes = 4,
    BottomOut = 5,
    ForkCompression = 6,
    ForkRebound = 7,
    ShockCompression = 8,
    ShockRebound = 9,
};
Q_ENUM_NS(MapChars)
} // namespace MapCharacteristics_NS
