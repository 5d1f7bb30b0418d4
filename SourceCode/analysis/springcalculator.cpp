#include "analysis/springcalculator.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

SpringCalculator::SpringCalculator(QObject *parent)
    : QObject(parent)
{
}

double SpringCalculator::recommendedRate(double lbIn)
{
    const double c = lbIn + 25;
    return c - std::fmod(c, 25.0);
}

// The grid of 225 to 500 lb/in bounds the steps, but a step never crosses the recommendation:
// past either end of the grid the option is the recommended rate itself.
double SpringCalculator::optionUp(double recommended)
{
    if (recommended == 0.0 || !std::isfinite(recommended))
        return recommended;
    return std::max(std::min(recommended + 25.0, 500.0), recommended);
}

double SpringCalculator::optionDown(double recommended)
{
    if (recommended == 0.0 || !std::isfinite(recommended))
        return recommended;
    return std::min(std::max(recommended - 25.0, 225.0), recommended);
}

QStringList SpringCalculator::neededInputs() const
{
    QStringList needed;
    const std::pair<const char *, double> inputs[] = {
        {"riderWeight", m_riderWeight}, {"chainstayLength", m_chainstayLength}, {"wheelbase", m_wheelbase},
        {"wheelTravel", m_wheelTravel}, {"shockStroke", m_shockStroke},         {"desiredSag", m_desiredSag}};
    for (const auto &[key, value] : inputs)
        if (!(value > 0.0))
            needed.append(QLatin1String(key));
    return needed;
}

namespace {
// What a bike (a bicycle up to a motocross bike) can have; a value outside gives a rate for no
// bike at all.
struct SpringLimit
{
    const char *name;
    double low;
    double high;
    const char *unit;
};
constexpr SpringLimit springLimits[] = {
    {"riderWeight", 10, 250, "kg"},   {"bikeWeight", 0, 200, "kg"},  {"chainstayLength", 200, 900, "mm"},
    {"wheelbase", 600, 2000, "mm"},   {"wheelTravel", 10, 400, "mm"}, {"shockStroke", 10, 250, "mm"},
    {"preload", 0, 50, "mm"},         {"desiredSag", 5, 50, "%"}};
} // namespace

QString SpringCalculator::inputRange(const QString &name)
{
    for (const SpringLimit &limit : springLimits) {
        if (name != QLatin1String(limit.name))
            continue;
        QString text = tr("%1 to %2 %3").arg(limit.low).arg(limit.high).arg(QLatin1String(limit.unit));
        if (name == QLatin1String("chainstayLength"))
            text += tr(", shorter than the wheelbase");
        else if (name == QLatin1String("preload"))
            text += tr(", shorter than the shock stroke");
        return text;
    }
    return {};
}

QStringList SpringCalculator::inputsOutOfRange(const QStringList &missing) const
{
    QStringList out;
    for (const SpringLimit &limit : springLimits) {
        const QString name = QLatin1String(limit.name);
        // An input left at 0 is named as missing, not twice.
        if (missing.contains(name))
            continue;
        const double value = property(limit.name).toDouble();
        bool inside = value >= limit.low && value <= limit.high;
        // A chainstay as long as the wheelbase leaves no load on the front wheel's side of the
        // rear axle, and a preload as long as the stroke compresses more than the shock moves.
        // Against a missing input, only the input's own range counts.
        if (name == QLatin1String("chainstayLength") && !missing.contains(QStringLiteral("wheelbase")))
            inside = inside && value < m_wheelbase;
        else if (name == QLatin1String("preload") && !missing.contains(QStringLiteral("shockStroke")))
            inside = inside && value < m_shockStroke;
        if (!inside)
            out.append(name);
    }
    return out;
}

void SpringCalculator::calculate()
{
    // Without these inputs any figure would be made up: no rate, and the inputs are named.
    const QStringList needed = neededInputs();
    if (m_missingInputs != needed) {
        m_missingInputs = needed;
        Q_EMIT missingInputsChanged();
    }
    const QStringList outside = inputsOutOfRange(needed);
    if (m_outOfRangeInputs != outside) {
        m_outOfRangeInputs = outside;
        Q_EMIT outOfRangeInputsChanged();
    }
    if (!needed.isEmpty() || !outside.isEmpty()) {
        const double none = std::nan("");
        setCalcSpringRate_Nmm(none);
        setCalcSpringRate_lbIn(none);
        setRecommendedSpringRate(none);
        return;
    }

    double a = m_riderWeight * 2.20462 + m_bikeWeight * 2.20462;
    a = a / 2.2 * 9.81;
    a = a * (1 - m_chainstayLength / m_wheelbase);
    a = a * (m_wheelTravel / m_shockStroke);
    const double s = (m_shockStroke + m_preload) * (m_desiredSag / 100);
    // Inputs in range give a positive rate; anything else is no spring at all.
    const double rate = a / s;
    setCalcSpringRate_Nmm(std::isfinite(rate) && rate > 0.0 ? rate : std::nan(""));
    setCalcSpringRate_lbIn(m_calcSpringRate_Nmm * 5.71);
    setRecommendedSpringRate(recommendedRate(m_calcSpringRate_lbIn));
}
