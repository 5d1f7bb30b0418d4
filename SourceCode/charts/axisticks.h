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

struct Plan
{
    QVector<double> values;
    int decimals = 0;
};

// Ticks at the multiples of a 1-2-5 step that lie in [min, max], its ends included when they
// fall on a step, labelled with the decimals the step needs. Of the steps that give at least
// three ticks and that `fits` accepts (room for the labels), the one whose tick count is
// nearest `target`; with no room for three, the fewest-step plan of two that fits; else none.
Plan nice(double min, double max, int target, const std::function<bool(const Plan &)> &fits);

} // namespace AxisTicks
