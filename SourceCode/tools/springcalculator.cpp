#include "tools/springcalculator.h"

#include <algorithm>
#include <cmath>

SpringCalculator::SpringCalculator(QObject *parent)
    : QObject(parent)
{
}

double SpringCalculator::recommendedRate(double lbIn)
{
    const double c = lbIn + 25;
    return c - std::fmod(c, 25.0);
}

double SpringCalculator::optionUp(double recommended)
{
    return recommended == 0.0 ? 0.0 : std::min(recommended + 25.0, 500.0);
}

double SpringCalculator::optionDown(double recommended)
{
    return recommended == 0.0 ? 0.0 : std::max(recommended - 25.0, 225.0);
}

void SpringCalculator::calculate()
{
    double a = m_riderWeight * 2.20462 + m_bikeWeight * 2.20462;
    a = a / 2.2 * 9.81;
    a = a * (1 - m_chainstayLength / m_wheelbase);
    a = a * (m_wheelTravel / m_shockStroke);
    const double s = (m_shockStroke + m_preload) * (m_desiredSag / 100);
    setCalcSpringRate_Nmm(a / s);
    setCalcSpringRate_lbIn(m_calcSpringRate_Nmm * 5.71);
    setRecommendedSpringRate(recommendedRate(m_calcSpringRate_lbIn));
}
