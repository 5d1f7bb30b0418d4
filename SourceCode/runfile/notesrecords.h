#pragma once

#include "runfile/suspwheelsection.h"

#include <QMetaType>

#include <cstddef>

// The notes block that follows the data section of bike, car, quad and customer run files:
// text fields only (numbers are stored as text), no padding, no reserved byte. Default
// construction gives the all-zero block. Field texts are read and written with RecordText.

#pragma pack(push, 1)

// Set-up of one suspension and its wheel: the section's texts (its numbers have columns of
// their own in the block).
struct NotesSection
{
#define JOL_SECTION_TEXT_FIELD(name, Name) char name[30] = {};
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_TEXT_FIELD, JOL_FIELD_SKIPPED)
#undef JOL_SECTION_TEXT_FIELD
};

// The rider, ride and vehicle texts that open the block in both generations.
#define JOL_NOTES_RIDER_FIELDS                                                                    \
    char riderName[30] = {};                                                                      \
    char riderWeight[30] = {};                                                                    \
    char location[30] = {};                                                                       \
    char trailName[30] = {};                                                                      \
    char terrainType[30] = {};                                                                    \
    char weather[30] = {};                                                                        \
    char runScore[30] = {};                                                                       \
    char model[30] = {};                                                                          \
    char size[30] = {};

// Stem, handlebar (integers) and brakes, after the suspensions' numbers in both generations.
#define JOL_NOTES_COCKPIT_FIELDS                                                                  \
    char stemLength[30] = {};                                                                     \
    char stemSpacers[30] = {};                                                                    \
    char handlebarLength[30] = {};                                                                \
    char handlebarRise[30] = {};                                                                  \
    char brakesModel[30] = {};                                                                    \
    char brakesPads[30] = {};

// V2 generation: two suspensions (0 front or fork, 1 rear or shock).
struct NotesStruct_v2
{
    JOL_NOTES_RIDER_FIELDS
    char wheelSize[30] = {};   // number
    char suspTravel1[30] = {}; // number
    char suspTravel2[30] = {}; // number
    char wheelTravel[30] = {}; // number
    JOL_NOTES_COCKPIT_FIELDS
    NotesSection section[2];
    char notes[300] = {};
};

// V3 generation: four suspension slots.
struct NotesStruct_v3
{
    JOL_NOTES_RIDER_FIELDS
    char sensorLength[4][10] = {}; // numbers
    char suspTravel[4][10] = {};   // numbers
    char wheelTravel[4][10] = {};  // numbers
    char wheelSize[4][10] = {};    // numbers
    char wheelMagnets[10] = {};
    JOL_NOTES_COCKPIT_FIELDS
    NotesSection section[4];
    char notes[300] = {};
};

#pragma pack(pop)

static_assert(sizeof(NotesSection) == 570, "NotesSection is 570 bytes");
static_assert(offsetof(NotesSection, suspSAG) == 240, "NotesSection::suspSAG is at 240");
static_assert(offsetof(NotesSection, wheelTyre) == 450, "NotesSection::wheelTyre is at 450");
static_assert(offsetof(NotesSection, wheelSpokesTension) == 540,
              "NotesSection::wheelSpokesTension is at 540");

static_assert(sizeof(NotesStruct_v2) == 2010, "NotesStruct_v2 is 2010 bytes");
static_assert(offsetof(NotesStruct_v2, size) == 240, "NotesStruct_v2::size is at 240");
static_assert(offsetof(NotesStruct_v2, wheelSize) == 270, "NotesStruct_v2::wheelSize is at 270");
static_assert(offsetof(NotesStruct_v2, wheelTravel) == 360, "NotesStruct_v2::wheelTravel is at 360");
static_assert(offsetof(NotesStruct_v2, stemLength) == 390, "NotesStruct_v2::stemLength is at 390");
static_assert(offsetof(NotesStruct_v2, brakesPads) == 540, "NotesStruct_v2::brakesPads is at 540");
static_assert(offsetof(NotesStruct_v2, section) == 570, "NotesStruct_v2::section is at 570");
static_assert(offsetof(NotesStruct_v2, notes) == 1710, "NotesStruct_v2::notes is at 1710");

static_assert(sizeof(NotesStruct_v3) == 3200, "NotesStruct_v3 is 3200 bytes");
static_assert(offsetof(NotesStruct_v3, sensorLength) == 270, "NotesStruct_v3::sensorLength is at 270");
static_assert(offsetof(NotesStruct_v3, suspTravel) == 310, "NotesStruct_v3::suspTravel is at 310");
static_assert(offsetof(NotesStruct_v3, wheelTravel) == 350, "NotesStruct_v3::wheelTravel is at 350");
static_assert(offsetof(NotesStruct_v3, wheelSize) == 390, "NotesStruct_v3::wheelSize is at 390");
static_assert(offsetof(NotesStruct_v3, wheelMagnets) == 430, "NotesStruct_v3::wheelMagnets is at 430");
static_assert(offsetof(NotesStruct_v3, stemLength) == 440, "NotesStruct_v3::stemLength is at 440");
static_assert(offsetof(NotesStruct_v3, brakesPads) == 590, "NotesStruct_v3::brakesPads is at 590");
static_assert(offsetof(NotesStruct_v3, section) == 620, "NotesStruct_v3::section is at 620");
static_assert(offsetof(NotesStruct_v3, notes) == 2900, "NotesStruct_v3::notes is at 2900");

Q_DECLARE_METATYPE(NotesStruct_v2)
Q_DECLARE_METATYPE(NotesStruct_v3)
