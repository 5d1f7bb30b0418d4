/*
 * Guards the polynomial coefficients with a mutex, so a reader on another thread gets one complete
 * set, old or new.
 */
#include "tools/interpolationmodel.h"

#include <QMutexLocker>

InterpolationModel::InterpolationModel(QObject *parent)
    : QObject(parent)
{
}

QVector<double> InterpolationModel::coefficients() const
{
    QMutexLocker lock(&m_mutex);
    return m_coefficients;
}

void InterpolationModel::setCoefficients(const QVector<double> &coefficients)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_coefficients == coefficients)
            return;
        m_coefficients = coefficients;
    }
    // Emitted after the lock is released: a directly connected slot that calls coefficients()
    // would otherwise deadlock.
    Q_EMIT coefficientsChanged();
}
