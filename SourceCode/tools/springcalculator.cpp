#include "tools/springcalculator.h"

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

void SpringCalculator::calculate()
{
    // Without these inputs any figure would be made up: no rate, and the inputs are named.
    const QStringList needed = neededInputs();
    if (m_missingInputs != needed) {
        m_missingInputs = needed;
        Q_EMIT missingInputsChanged();
    }
    if (!needed.isEmpty()) {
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
    setCalcSpringRate_Nmm(a / s);
    setCalcSpringRate_lbIn(m_calcSpringRate_Nmm * 5.71);
    setRecommendedSpringRate(recommendedRate(m_calcSpringRate_lbIn));
}
