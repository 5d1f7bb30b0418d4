#pragma once

#include "core/fieldtables.h"

#include <QString>

// A rider profile besides its four suspension sections (runfile/suspwheelsection.h): the rider
// and ride, the vehicle, the cockpit and the free notes, as the unit's rider and bike profile
// and the notes block of a run file both hold them. The four INTEGER rows (stem and handlebar)
// are whole numbers in the run notes and the texts the unit sends in its profile.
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

// The values of a profile. Integer is the type the INTEGER rows are kept in: int in the run
// notes (NotesDataManager), QString in the unit's profile (BikeRiderData).
template <typename Integer>
struct RiderProfileValues
{
#define JOL_PROFILE_TEXT_MEMBER(name, Name) QString name;
#define JOL_PROFILE_INTEGER_MEMBER(name, Name) Integer name = Integer();
    JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_TEXT_MEMBER, JOL_PROFILE_INTEGER_MEMBER)
#undef JOL_PROFILE_INTEGER_MEMBER
#undef JOL_PROFILE_TEXT_MEMBER
};
