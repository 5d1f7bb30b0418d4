#pragma once

#include "core/fieldtables.h"

#include <QString>

// One suspension and its wheel as the rider sets them up: the section that the unit's rider and
// bike profile and the notes block of a run file both hold for each of four suspension slots.
// The table gives the fields in the order of the unit's profile. Its four NUMBER rows (the
// travels, the sensor length, the wheel size) are the numbers the suspension calculations read;
// the run notes keep them as numbers, the unit's profile as the text it sends. The notes block
// (NotesSection) holds the TEXT rows, 30 bytes each in row order, and the numbers elsewhere.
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

// The section's fields. The QML faces of a section derive from it: SuspWheelSectionData (run
// notes, numbers as double) and SuspWheelData_BikeRider (unit's profile, every field a text).
struct SuspWheelSection
{
    // The fields in table order.
    enum Field {
#define JOL_SECTION_FIELD(name, Name) Name,
        JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_FIELD, JOL_SECTION_FIELD)
#undef JOL_SECTION_FIELD
        FieldCount
    };
    // The damper's fields run from suspModel to suspReboundHSLSthreshold, the tyre's from
    // wheelTyre to wheelSpokesTension.
    static constexpr int DamperFieldCount = SuspReboundHSLSthreshold + 1;
    static constexpr Field TyreFields[] = {WheelTyre, WheelTyrePressure, WheelTyreInsert, WheelSpokesTension};
    // Name of a field as its property and key stem, e.g. "suspModel".
    static QString fieldName(Field field);
};

// The values of one section. Number is the type the numbers are kept in: double in the run
// notes, QString in the unit's profile (which stores whatever text it is given).
template <typename Number>
struct SuspWheelSectionValues
{
#define JOL_SECTION_TEXT_MEMBER(name, Name) QString name;
#define JOL_SECTION_NUMBER_MEMBER(name, Name) Number name = Number();
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_TEXT_MEMBER, JOL_SECTION_NUMBER_MEMBER)
#undef JOL_SECTION_NUMBER_MEMBER
#undef JOL_SECTION_TEXT_MEMBER
};
