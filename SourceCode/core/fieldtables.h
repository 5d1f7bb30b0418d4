#pragma once

// Field tables that several classes share. A table is a macro that applies one row macro per
// field, in the table's order; each class passes the row macros that make its declarations
// (a property, an accessor, a member, a record field) and JOL_FIELD_SKIPPED for the rows it
// lays out otherwise. moc expands these macros in a class, so the rows are the classes'
// properties and signals too.

#define JOL_FIELD_SKIPPED(name, Name)
#define JOL_TEXT_PROPERTY(name, Name) Q_PROPERTY(QString name READ name WRITE set##Name NOTIFY name##Changed)
#define JOL_CHANGE_SIGNAL(name, Name) void name##Changed();

// One suspension-and-wheel section, in the order of the unit's rider and bike profile
// (SuspWheelData_BikeRider, every field a text). The run notes (SuspWheelSectionData) keep the
// NUMBER rows as numbers, declared first, and their block (NotesSection) holds the TEXT rows,
// 30 bytes each in row order.
#define JOL_SUSP_WHEEL_SECTION_FIELDS(TEXT, NUMBER)                                              \
    TEXT(suspModel, SuspModel)                                                                    \
    TEXT(suspTuningVersion, SuspTuningVersion)                                                    \
    TEXT(suspAirPressurePositive, SuspAirPressurePositive)                                        \
    TEXT(suspAirPressureNegative, SuspAirPressureNegative)                                        \
    TEXT(suspAirPressureRampUp, SuspAirPressureRampUp)                                            \
    TEXT(suspSpring, SuspSpring)                                                                  \
    TEXT(suspPreload, SuspPreload)                                                                \
    TEXT(suspToken, SuspToken)                                                                    \
    TEXT(suspSAG, SuspSAG)                                                                        \
    TEXT(suspHSC, SuspHSC)                                                                        \
    TEXT(suspLSC, SuspLSC)                                                                        \
    TEXT(suspHSR, SuspHSR)                                                                        \
    TEXT(suspLSR, SuspLSR)                                                                        \
    TEXT(suspCompressionHSLSthreshold, SuspCompressionHSLSthreshold)                              \
    TEXT(suspReboundHSLSthreshold, SuspReboundHSLSthreshold)                                      \
    NUMBER(wheelTravel, WheelTravel)                                                              \
    NUMBER(suspTravel, SuspTravel)                                                                \
    NUMBER(suspSensorLength, SuspSensorLength)                                                    \
    TEXT(wheelTyre, WheelTyre)                                                                    \
    TEXT(wheelTyrePressure, WheelTyrePressure)                                                    \
    TEXT(wheelTyreInsert, WheelTyreInsert)                                                        \
    TEXT(wheelSpokesTension, WheelSpokesTension)                                                  \
    NUMBER(wheelSize, WheelSize)

// A rider profile: the unit's (BikeRiderData, after its currentRiderProfile; every field a
// text) and a run's notes (NotesDataManager, whose INTEGER rows are whole numbers).
#define JOL_RIDER_PROFILE_FIELDS(TEXT, INTEGER)                                                   \
    TEXT(riderName, RiderName)                                                                    \
    TEXT(riderWeight, RiderWeight)                                                                \
    TEXT(location, Location)                                                                      \
    TEXT(trailName, TrailName)                                                                    \
    TEXT(terrainType, TerrainType)                                                                \
    TEXT(weather, Weather)                                                                        \
    TEXT(runScore, RunScore)                                                                      \
    TEXT(model, Model)                                                                            \
    TEXT(size, Size)                                                                              \
    TEXT(wheelMagnets, WheelMagnets)                                                              \
    INTEGER(stemLength, StemLength)                                                               \
    INTEGER(stemSpacers, StemSpacers)                                                             \
    INTEGER(handlebarLength, HandlebarLength)                                                     \
    INTEGER(handlebarRise, HandlebarRise)                                                         \
    TEXT(brakesModel, BrakesModel)                                                                \
    TEXT(brakesPads, BrakesPads)                                                                  \
    TEXT(notes, Notes)
