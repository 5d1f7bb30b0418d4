#pragma once

#include "core/runchoices.h"
#include "core/seriesvector.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QVector>
#include <QWaitCondition>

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

    // Take the series the sums are made from (the travel type and unit of the given choices).
    // Each sum is made when it is first read: the incremental view alone reads them, and a run
    // that never shows it holds none.
    void computeSuspensionIncrements(const RunChoices &choices);
    void computeImuIncrements();

    // r[k] = sum over j <= k of |s[j + 1] - s[j]|, accumulated in order; empty below two
    // samples. Only the first n samples are read.
    static SeriesVector runningSum(const double *s, qsizetype n);

    const SeriesVector &suspensionIncrements(int channel) const;
    const SeriesVector &accXIncrements() const { return imuIncrements(0); }
    const SeriesVector &accYIncrements() const { return imuIncrements(1); }
    const SeriesVector &accZIncrements() const { return imuIncrements(2); }
    const SeriesVector &gyroXIncrements() const { return imuIncrements(3); }
    const SeriesVector &gyroYIncrements() const { return imuIncrements(4); }
    const SeriesVector &gyroZIncrements() const { return imuIncrements(5); }

    // The size each sum has once made, without making it.
    qsizetype suspensionIncrementsSize(int channel) const;
    qsizetype imuIncrementsSize(int axis) const;

    // A key of the sum as it is made now, without making it: equal keys, equal values (a sum let
    // go of and made again keeps its key; one taken from another series gets a new one, never
    // given before). 0 where there is no sum to make.
    quint64 suspensionIncrementsKey(int channel) const;
    quint64 imuIncrementsKey(int axis) const;
    // How many sums have been made (what drawings that read them cost; counted for the tests).
    quint64 sumsMade() const;

    // The sums made so far, without making any (empty where not read yet): what the run holds.
    const SeriesVector &heldSuspensionIncrements(int channel) const;
    const SeriesVector &heldImuIncrements(int axis) const;

    void clearResults();

    // What shows the sums says whether it is on screen. The sums are held while one of them is
    // and let go when the last one leaves the screen or goes: read again, they are made again
    // from the same series. Called on the GUI thread, whose waits are the only time the
    // calculation threads read the sums.
    Q_INVOKABLE void setShownBy(QObject *viewer, bool shown);
    // Lets go of every sum made, keeping what it is made from (a sum being made stays). With
    // keepLong, a long sum (see makeLongSums) stays while a viewer shows it: made again at a
    // drawing's read, it would hold the window.
    void letGoOfSums(bool keepLong = false);

    // The sums of a long run (BackgroundLength values or more, unless set otherwise) are made
    // on the pool for a view (makeLongSums): made on the GUI thread at the view's first read
    // they would hold it. A short run's are made at the read, as before.
    static constexpr qsizetype BackgroundLength = 500000;
    qsizetype backgroundLength() const { return m_backgroundLength; }
    void setBackgroundLength(qsizetype length) { m_backgroundLength = length; }
    // Starts making on the pool every long sum still to be made; each is taken over on this
    // object's thread when made, unless it was taken from another series, made or let go of by
    // every viewer meanwhile. longSumsMade follows once no sum is left being made there.
    // Returns whether no long sum is left to make: a viewer that reads the sums now does not
    // make any. GUI thread.
    bool makeLongSums();
    // Whether any sum is long (made on the pool for a view).
    bool hasLongSums() const;

Q_SIGNALS:
    // Every sum makeLongSums started is taken over or dropped.
    void longSumsMade();
    // The sums were taken from the run's series anew (a load, another travel): a viewer on
    // screen asks for the long ones again.
    void sumsTaken();

private:
    // One running sum and, until it is read, the series it is made from.
    struct Sum
    {
        SeriesVector values;
        // Kept once the sum is made: a sum let go of is made again from it.
        StoredSeries source;
        qsizetype length = 0;
        bool pending = false;
        quint64 maker = 0; // the reader making it outside the lock, 0 when none
        quint64 key = 0; // see suspensionIncrementsKey
        quint64 madeOnPool = 0; // the key of the sum being made by makeLongSums, 0 when none
    };
    // Takes `source` for the sum, `length` samples of it: the sum is made again when read, and
    // keeps its key when it is the series and length it was made from already.
    static void take(Sum &sum, const StoredSeries &source, qsizetype length);
    // accX, accY, accZ, gyroX, gyroY, gyroZ
    const SeriesVector &imuIncrements(int axis) const;
    const SeriesVector &made(Sum &sum) const;
    // A sum makeLongSums made, taken over on this object's thread.
    void takeOver(Sum &sum, const StoredSeries &source, qsizetype length, quint64 key, const SeriesVector &values);
    qsizetype sizeOf(const Sum &sum) const;

    RunChannels *m_runData = nullptr;
    // Made on a reader's first call, whichever thread it is on.
    mutable QMutex m_making;
    mutable QWaitCondition m_made;
    mutable quint64 m_makers = 0;
    mutable quint64 m_sumsMade = 0;
    mutable std::array<Sum, Channels> m_suspensionIncrements;
    mutable std::array<Sum, 6> m_imu;
    QSet<QObject *> m_viewers;
    // Sums makeLongSums has started and not taken over or dropped yet.
    int m_onPool = 0;
    qsizetype m_backgroundLength = BackgroundLength;
};
