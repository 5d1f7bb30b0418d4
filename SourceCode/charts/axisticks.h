#pragma once

#include <QString>
#include <QVector>

#include <functional>

// Tick labels a reader can trust: each one distinct and true at its tick (as many decimals as
// the step needs, no float residue), never "-0".
namespace AxisTicks {

// Fixed notation with the given decimals; a value that rounds to zero reads "0", not "-0".
QString text(double value, int decimals);

// The fewest decimals (up to 12) that write a step exactly.
int decimalsForStep(double step);

// True when every value's text reads back as that value (within a millionth of the spacing
// between ticks) and no two texts are alike.
bool readable(const QVector<double> &values, int decimals);

// Whether labels centred on ticks `perValue` pixels per unit apart keep 4 pixels between
// neighbours: the first two ticks' distance against the widest label, as width() measures
// it. Measuring stops at the first label too wide: a plan of a thousand ticks that cannot fit
// costs one label, not a thousand.
bool roomBetween(const QVector<double> &values, int decimals, double perValue,
                 const std::function<double(const QString &)> &width);

// Whether ticks fall on round steps: the step between them written with at most two
// significant digits (1, 2.5, 45, 0.25, ...) and every tick a whole multiple of it. Ticks at
// 0 / 130.06 / 260.12 or in steps of 7742 read true but are not round.
bool roundSteps(const QVector<double> &values);

// Where a flat series is drawn: around its value, by a tenth of its order of magnitude (or by
// one unit of the given decimals, when that is more), so that the axis has a span to label.
// Limits that differ, or are not finite, come back as they are.
void aroundFlat(double *min, double *max, int decimals);

struct Plan
{
    QVector<double> values;
    int decimals = 0;
};

// Ticks at the multiples of a 1-2-5 step that lie in [min, max], its ends included when they
// fall on a step, labelled with the decimals the step needs. Of the steps that give at least
// three ticks and that `fits` accepts (room for the labels), the one whose tick count is
// nearest `target`; with none, the same among steps of 2.5 times a power of ten; with none
// either, the two ends and the middle when they fit; else the fewest-step plan of two that
// fits; else none.
Plan nice(double min, double max, int target, const std::function<bool(const Plan &)> &fits);

} // namespace AxisTicks
