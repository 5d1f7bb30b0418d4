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
    // Steps from far below the span up to the span itself, smallest first.
    for (int p = magnitude - 4; p <= magnitude + 1; ++p) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * std::pow(10.0, p);
            const double first = std::ceil(lo / step - 1e-9);
            const double last = std::floor(hi / step + 1e-9);
            const double count = last - first + 1.0;
            if (count < 2.0 || count > 1000.0)
                continue;
            Plan plan;
            plan.decimals = decimalsForStep(step);
            for (double k = first; k <= last; k += 1.0)
                plan.values.append(k == 0.0 ? 0.0 : k * step);
            if (!fits(plan))
                continue;
            if (count < 3.0) {
                if (two.values.isEmpty())
                    two = plan;
                continue;
            }
            // Ties go to the larger step: fewer labels, more room.
            const int miss = int(std::fabs(count - target));
            if (bestMiss < 0 || miss <= bestMiss) {
                best = plan;
                bestMiss = miss;
            }
        }
    }
    return bestMiss >= 0 ? best : two;
}

} // namespace AxisTicks
