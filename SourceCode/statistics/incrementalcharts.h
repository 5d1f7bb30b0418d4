#pragma once

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Cumulative movement of the suspensions and of the internal IMU's axes: at each sample the
// sum of the absolute changes from the start of the run (value k belongs to sample k + 1).
class IncrementalCharts : public QObject
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    IncrementalCharts(RunChannels *run, QObject *parent);

    void computeSuspensionIncrements();
    void computeImuIncrements();

    // r[k] = sum over j <= k of |s[j + 1] - s[j]|, accumulated in order; empty below two
    // samples. Only the first n samples are read.
    static QVector<double> runningSum(const double *s, qsizetype n);

    const QVector<double> &suspensionIncrements(int channel) const;
    const QVector<double> &accXIncrements() const { return m_imu[0]; }
    const QVector<double> &accYIncrements() const { return m_imu[1]; }
    const QVector<double> &accZIncrements() const { return m_imu[2]; }
    const QVector<double> &gyroXIncrements() const { return m_imu[3]; }
    const QVector<double> &gyroYIncrements() const { return m_imu[4]; }
    const QVector<double> &gyroZIncrements() const { return m_imu[5]; }

    void clearResults();

private:
    RunChannels *m_runData = nullptr;
    std::array<QVector<double>, Channels> m_suspensionIncrements;
    // accX, accY, accZ, gyroX, gyroY, gyroZ
    std::array<QVector<double>, 6> m_imu;
};
