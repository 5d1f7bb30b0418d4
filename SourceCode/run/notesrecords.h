/*
 * Lays out the notes block as two fixed records, so that the bytes of the file and the struct in
 * memory match one to one. Both generations embed the same NotesSection, two or four times, and
 * end with a 300-byte text. Since every member is a char array, field order and array lengths
 * alone decide the offsets: inserting, resizing or reordering a field shifts whatever follows, and
 * the assertions below stop the build when that happens.
 */
#pragma once

#include <QMetaType>

#include <cstddef>

// The notes block that follows the data section of bike, car, quad and customer run files:
// text fields only (numbers are stored as text), no padding, no reserved byte. Default
// construction gives the all-zero block. Field texts are read and written with RecordText.

#pragma pack(push, 1)

// Set-up of one suspension and its wheel: nineteen free-text fields.
struct NotesSection
{
    // A change to any length here moves the tail of both generations, as V2 holds two of these
    // sections and V3 four.
    char suspModel[30] = {};
    char suspTuningVersion[30] = {};
    char suspAirPressurePositive[30] = {};
    char suspAirPressureNegative[30] = {};
    char suspAirPressureRampUp[30] = {};
    char suspSpring[30] = {};
    char suspPreload[30] = {};
    char suspToken[30] = {};
    char suspSAG[30] = {};
    char suspHSC[30] = {};
    char suspLSC[30] = {};
    char suspHSR[30] = {};
    char suspLSR[30] = {};
    char suspCompressionHSLSthreshold[30] = {};
    char suspReboundHSLSthreshold[30] = {};
    char wheelTyre[30] = {};
    char wheelTyrePressure[30] = {};
    char wheelTyreInsert[30] = {};
    char wheelSpokesTension[30] = {};
};

// V2 generation: two suspensions (0 front or fork, 1 rear or shock).
struct NotesStruct_v2
{
    char riderName[30] = {};
    char riderWeight[30] = {};
    char location[30] = {};
    char trailName[30] = {};
    char terrainType[30] = {};
    char weather[30] = {};
    char runScore[30] = {};
    char model[30] = {};
    char size[30] = {};
    // V2 has one wheel size and one wheel travel for the whole vehicle, where V3 has four of each.
    char wheelSize[30] = {};   // number
    char suspTravel1[30] = {}; // number
    char suspTravel2[30] = {}; // number
    char wheelTravel[30] = {}; // number
    char stemLength[30] = {};      // integer
    char stemSpacers[30] = {};     // integer
    char handlebarLength[30] = {}; // integer
    char handlebarRise[30] = {};   // integer
    char brakesModel[30] = {};
    char brakesPads[30] = {};
    NotesSection section[2];
    char notes[300] = {};
};

// V3 generation: four suspension slots.
struct NotesStruct_v3
{
    char riderName[30] = {};
    char riderWeight[30] = {};
    char location[30] = {};
    char trailName[30] = {};
    char terrainType[30] = {};
    char weather[30] = {};
    char runScore[30] = {};
    char model[30] = {};
    char size[30] = {};
    // These four tables use 10-byte texts, not the 30 bytes V2 gives its measures, so a text that
    // fits V2 may be too long here. Together they take 4 x 4 x 10 = 160 bytes, from 270 to 430.
    char sensorLength[4][10] = {}; // numbers
    char suspTravel[4][10] = {};   // numbers
    char wheelTravel[4][10] = {};  // numbers
    char wheelSize[4][10] = {};    // numbers
    // Also 10 bytes, unlike the 30-byte texts around it, which puts stemLength at 440.
    char wheelMagnets[10] = {};
    char stemLength[30] = {};      // integer
    char stemSpacers[30] = {};     // integer
    char handlebarLength[30] = {}; // integer
    char handlebarRise[30] = {};   // integer
    char brakesModel[30] = {};
    char brakesPads[30] = {};
    NotesSection section[4];
    char notes[300] = {};
};

#pragma pack(pop)

// Nineteen fields of 30 bytes: 19 x 30 = 570.
static_assert(sizeof(NotesSection) == 570, "NotesSection is 570 bytes");
// Eight fields come before suspSAG: 8 x 30 = 240. The spot checks help locate a shifted field,
// which the total size alone would not, and catch two changes that cancel out.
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
// Nineteen 30-byte fields precede the sections; the two sections then take 1140 bytes, so notes
// starts at 570 + 1140 = 1710 and the record ends at 2010.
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
// 430 + 10 for wheelMagnets + 6 x 30 = 620; four sections add 2280, so notes starts at 2900 and
// the record ends at 3200.
static_assert(offsetof(NotesStruct_v3, section) == 620, "NotesStruct_v3::section is at 620");
static_assert(offsetof(NotesStruct_v3, notes) == 2900, "NotesStruct_v3::notes is at 2900");

// Lets a QVariant carry either record, and its type id then tells the two generations apart. The
// macro has to stand outside any namespace and after the complete type.
Q_DECLARE_METATYPE(NotesStruct_v2)
Q_DECLARE_METATYPE(NotesStruct_v3)
