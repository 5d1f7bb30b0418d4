/*
 * Pairs, under one text key, the histogram family a distribution returns with a layout spelled out
 * in plain numbers, so that the two can be compared. names() supplies the keys and entry()
 * resolves one of them, calling the distribution and layout() afresh each time; no state is kept.
 * A new row needs both its key in names() and its branch in entry().
 */
#pragma once

#include "literalhistogram.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/histogram.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

#include <QString>
#include <QStringList>

// Every family and resolution: the layout the product uses, and the layout the distributions
// describe, written out here independently.
namespace Families {

struct Entry
{
    Histogram::Family product;
    Literal::Layout expected;
};

// The two trailing flags are both bool, so swapping them compiles silently. Each index in hide
// must be below bins, because Literal::hideZeros writes to it unchecked. With hitStart 1 the
// divisor starts at one: three samples inside one bin give 3 / 4 * 100 = 75, and an empty range
// divides by 1, not 0.
inline Literal::Layout layout(int bins, double width, double origin, double xOffset, int hitStart, double scale,
                              std::vector<int> hide, bool strokeEdges = false, bool thresholds = false)
{
    Literal::Layout l;
    l.bins = bins;
    l.width = width;
    l.origin = origin;
    l.xOffset = xOffset;
    l.hitStart = hitStart;
    l.scale = scale;
    l.hideZeroBins = std::move(hide);
    l.rightEdgeFromLeft = strokeEdges;
    l.thresholds = thresholds;
    return l;
}

inline QStringList names()
{
    return {"position fine",   "position coarse", "position mm fine", "position mm coarse", "position width 0",
            "velocity fine",   "velocity coarse", "pressure",         "imu fine",           "imu coarse",
            "gyro fine",       "gyro coarse",     "external fine",    "external coarse",    "brakes ANALOG",
            "brakes PRESSURE", "brakes DIGITAL",  "brakes analog",    "brakes HALTRIVE",    "brakes empty",
            "speed",           "stroke fine",
            "stroke coarse",   "stroke mm fine",  "stroke mm coarse", "stroke width 0",     "stroke negative"};
}

// The match is exact and case-sensitive: "brakes ANALOG" and "brakes analog" are separate rows
// with different layouts.
inline Entry entry(const QString &name)
{
    if (name == "position fine")
        return {PositionDistribution::family(true, 1.0), layout(100, 1, 0, 0, 0, 100, {0})};
    if (name == "position coarse")
        return {PositionDistribution::family(false, 5.0), layout(20, 5, 0, 0, 0, 100, {0})};
    // A largest travel of 160 mm.
    if (name == "position mm fine")
        return {PositionDistribution::family(true, 160.0 / 100), layout(100, 160.0 / 100, 0, 0, 0, 100, {0})};
    if (name == "position mm coarse")
        return {PositionDistribution::family(false, 160.0 / 20), layout(20, 160.0 / 20, 0, 0, 0, 100, {0})};
    // With width 0 all edges fall on 0, so one sample of exactly 0 lands in all 20 bins and makes
    // 20 hits: each bin gets 1 / 20 * 100 = 5.
    if (name == "position width 0")
        return {PositionDistribution::family(false, 0.0), layout(20, 0, 0, 0, 0, 100, {0})};
    // 160 bins of 50 span -4000 to 4000. The offset of 25 puts x at the middle of a bin: bin 80,
    // from 0 to 50, is at 25. The hidden bins 77 to 81 cover -150 to 100.
    if (name == "velocity fine")
        return {VelocityDistribution::family(true), layout(160, 50, -4000, 25, 1, 100, {77, 78, 79, 80, 81})};
    if (name == "velocity coarse")
        return {VelocityDistribution::family(false), layout(80, 100, -4000, 25, 1, 100, {39, 40})};
    if (name == "pressure")
        return {PressureDistribution::family(), layout(100, 1, 0, 0, 0, 100, {})};
    // Bins 30 to 33 cover -1 to 1, the same span as bins 15 and 16 of the coarse layout.
    if (name == "imu fine")
        return {AccelerationDistribution::imuFamily(true), layout(64, 0.5, -16, 0, 1, 100, {30, 31, 32, 33})};
    if (name == "imu coarse")
        return {AccelerationDistribution::imuFamily(false), layout(32, 1, -16, 0, 1, 100, {15, 16})};
    if (name == "gyro fine")
        return {GyroDistribution::family(true), layout(25, 20, -250, 0, 1, 100, {11, 12, 13})};
    // 12 bins of 41 reach from -250 to 242, and the hidden bins 5 and 6 cover -45 to 37.
    if (name == "gyro coarse")
        return {GyroDistribution::family(false), layout(12, 41, -250, 0, 1, 100, {5, 6})};
    if (name == "external fine")
        return {AccelerationDistribution::externalFamily(true), layout(200, 1, -100, 0, 1, 100, {99, 100})};
    if (name == "external coarse")
        return {AccelerationDistribution::externalFamily(false), layout(50, 4, -100, 0, 1, 100, {24, 25})};
    // The eleventh bin starts at 1.0, so a full-scale sample of 1.0 counts in both bins 9 and 10,
    // which share that edge.
    if (name == "brakes ANALOG")
        return {BrakesDistribution::family("ANALOG"), layout(11, 0.1, 0, 0, 0, 100, {0})};
    if (name == "brakes PRESSURE")
        return {BrakesDistribution::family("PRESSURE"), layout(100, 1, 0, 0, 0, 100, {0})};
    // On/off brakes: released below 0.5 at x 0, applied from 0.5 up at x 0.5.
    if (name == "brakes DIGITAL")
        return {BrakesDistribution::family("DIGITAL"), layout(2, 0.5, 0, 0, 0, 100, {0}, false, true)};
    if (name == "brakes analog")
        return {BrakesDistribution::family("analog"), layout(2, 0.5, 0, 0, 0, 100, {0}, false, true)};
    if (name == "brakes HALTRIVE")
        return {BrakesDistribution::family("HALTRIVE"), layout(2, 0.5, 0, 0, 0, 100, {0}, false, true)};
    if (name == "brakes empty")
        return {BrakesDistribution::family(""), layout(2, 0.5, 0, 0, 0, 100, {0}, false, true)};
    if (name == "speed")
        return {SpeedDistribution::family(), layout(100, 2, 0, 0, 0, 100, {})};
    // The arguments of StrokeLength::family are bins, origin and width, in that order. Bins 48 to
    // 51 cover -4 to 4.
    if (name == "stroke fine")
        return {StrokeLength::family(100, -100, 2), layout(100, 2, -100, 0, 1, 100, {48, 49, 50, 51}, true)};
    if (name == "stroke coarse")
        return {StrokeLength::family(20, -100, 10), layout(20, 10, -100, 0, 1, 100, {9, 10}, true)};
    // Front travel 160 mm: bins from -160 to +160.
    if (name == "stroke mm fine")
        return {StrokeLength::family(100, -160, 320.0 / 100),
                layout(100, 320.0 / 100, -160, 0, 1, 100, {48, 49, 50, 51}, true)};
    if (name == "stroke mm coarse")
        return {StrokeLength::family(20, -160, 320.0 / 20), layout(20, 320.0 / 20, -160, 0, 1, 100, {9, 10}, true)};
    // Unlike the position row of width 0, hits start at 1 here: one sample of 0 makes 21 hits, and
    // each bin gets 100 / 21, about 4.76.
    if (name == "stroke width 0")
        return {StrokeLength::family(20, 0, 0), layout(20, 0, 0, 0, 1, 100, {9, 10}, true)};
    // Travels from hostile notes: a negative largest travel.
    if (name == "stroke negative")
        return {StrokeLength::family(20, 40, -4), layout(20, -4, 40, 0, 1, 100, {9, 10}, true)};
    // An unknown name gives an expected layout of 0 bins instead of an error, so a misspelt key
    // goes unreported here.
    return {};
}

} // namespace Families
