#pragma once

#include <QMutex>
#include <QObject>
#include <QVector>

// Polynomial fitted to a leverage table: coefficient j multiplies x^j (c0 first), x the shock
// travel and the result the wheel travel, both in mm. Empty until the first fit.
// Written by the fit task and read by the wheel calculation of another task: guarded.
class InterpolationModel : public QObject
{
    Q_OBJECT

public:
    explicit InterpolationModel(QObject *parent = nullptr);

    QVector<double> coefficients() const;
    void setCoefficients(const QVector<double> &coefficients);

Q_SIGNALS:
    void coefficientsChanged();

private:
    mutable QMutex m_mutex;
    QVector<double> m_coefficients;
};
