#include "charts/axisticks.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace AxisTicks {

QString text(double value, int decimals)
{
    QString out = QString::number(value + 0.0, 'f', qBound(0, decimals, 12));
    // A small negative value rounds to "-0.00": the sign says nothing then.
    if (out.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        for (int i = 1; i < out.size() && zero; ++i)
            zero = out.at(i) == QLatin1Char('0') || out.at(i) == QLatin1Char('.');
        if (zero)
            out.remove(0, 1);
    }
    return out;
}

int decimalsForStep(double step)
{
    step = std::fabs(step);
    if (!std::isfinite(step) || step == 0.0)
        return 0;
    double scaled = step;
    for (int d = 0; d < 12; ++d, scaled *= 10.0) {
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled)
            return d;
    }
    return 12;
}

bool readable(const QVector<double> &values, int decimals)
{
    QVector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    double spacing = 0.0;
    for (int i = 1; i < sorted.size(); ++i) {
        const double gap = sorted[i] - sorted[i - 1];
        if (gap > 0.0 && (spacing == 0.0 || gap < spacing))
            spacing = gap;
    }
    QSet<QString> seen;
    for (double v : values) {
        const QString t = text(v, decimals);
        if (seen.contains(t))
            return false;
        seen.insert(t);
        const double tolerance = qMax(1e-6 * spacing, 1e-12 * std::fabs(v));
        if (std::fabs(t.toDouble() - v) > tolerance)
            return false;
    }
    return true;
}

bool roundSteps(const QVector<double> &values)
{
    if (values.size() < 2)
        return true;
    const double step = std::fabs(values[1] - values[0]);
    if (!std::isfinite(step) || step == 0.0)
        return false;
    // Two significant digits: the step in units of its second digit is whole.
    const double unit = std::pow(10.0, std::floor(std::log10(step)) - 1);
    const double digits = step / unit;
    if (std::fabs(digits - std::round(digits)) > 1e-6 * digits)
        return false;
    for (double v : values) {
        const double k = v / step;
        if (!std::isfinite(k) || std::fabs(k - std::round(k)) > 1e-6 * qMax(1.0, std::fabs(k)))
            return false;
    }
    return true;
}

void aroundFlat(double *min, double *max, int decimals)
{
    const double v = *min;
    if (!std::isfinite(v) || !(*max == v))
        return;
    const double unit = std::pow(10.0, -qBound(0, decimals, 12));
    const double tenth = v == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 1);
    const double half = qMax(unit, tenth);
    *min = v - half;
    *max = v + half;
}

bool roomBetween(const QVector<double> &values, int decimals, double perValue,
                 const std::function<double(const QString &)> &width)
{
    if (values.size() < 2)
        return true;
    const double room = std::fabs(values[1] - values[0]) * perValue;
    double widest = 0.0;
    for (double v : values) {
        widest = qMax(widest, width(text(v, decimals)));
        // The widest label only grows: once it is too wide, no later label makes room.
        if (!(room >= widest + 4.0))
            return false;
    }
    return true;
}

namespace {
// The multiples of a step that lie in [lo, hi], labelled with the decimals the step needs;
// empty when there are fewer than two or more than a thousand.
Plan multiplesOf(double step, double lo, double hi)
{
    Plan plan;
    const double first = std::ceil(lo / step - 1e-9);
    const double last = std::floor(hi / step + 1e-9);
    const double count = last - first + 1.0;
    if (count < 2.0 || count > 1000.0)
        return plan;
    plan.decimals = decimalsForStep(step);
    for (double k = first; k <= last; k += 1.0)
        plan.values.append(k == 0.0 ? 0.0 : k * step);
    return plan;
}
} // namespace

Plan nice(double min, double max, int target, const std::function<bool(const Plan &)> &fits)
{
    const double lo = qMin(min, max);
    const double hi = qMax(min, max);
    const double span = hi - lo;
    if (!std::isfinite(span) || !(span > 0.0))
        return {};
    target = qMax(3, target);
    const int magnitude = int(std::floor(std::log10(span)));
    Plan best;
    int bestMiss = -1;
    Plan two;
    const auto consider = [&](const Plan &plan) {
        if (plan.values.isEmpty() || !fits(plan))
            return;
        const int count = plan.values.size();
        if (count < 3) {
            if (two.values.isEmpty())
                two = plan;
            return;
        }
        // Ties go to the larger step: fewer labels, more room.
        const int miss = std::abs(count - target);
        if (bestMiss < 0 || miss <= bestMiss) {
            best = plan;
            bestMiss = miss;
        }
    };
    // Steps from far below the span up to the span itself, smallest first.
    for (int p = magnitude - 4; p <= magnitude + 1; ++p) {
        for (const double m : {1.0, 2.0, 5.0})
            consider(multiplesOf(m * std::pow(10.0, p), lo, hi));
    }
    if (bestMiss >= 0)
        return best;
    // No 1-2-5 step gives three labels with room (a short axis whose span stops short of a
    // step, 0 .. 0.99 on 50 px): a step of 2.5 lies between 2 and 5.
    for (int p = magnitude - 4; p <= magnitude + 1; ++p)
        consider(multiplesOf(2.5 * std::pow(10.0, p), lo, hi));
    if (bestMiss >= 0)
        return best;
    // Still none: the ends and the middle, with the decimals that tell them apart.
    Plan ends;
    ends.values = {lo, (lo + hi) / 2.0, hi};
    ends.decimals = decimalsForStep(span / 2.0);
    while (ends.decimals < 12 && !readable(ends.values, ends.decimals))
        ++ends.decimals;
    if (fits(ends))
        return ends;
    return two;
}

} // namespace AxisTicks
