#pragma once

#include <QMutex>
#include <array>
#include <QObject>

// Which channels the loaded run carries, one flag per channel family and index. The decoders
// report the run's sensors; the charts map them to these flags (charts/chartflags.h) and the
// owner of the run's mirror takes them over on the GUI thread (run/runmirror.h). Views
// bind row, series and panel visibility to them.
//
// Setters store silently: whoever changes flags emits visibilityChanged once after the whole
// batch, and every binding on any flag is re-evaluated then. Reads from other threads are
// guarded by a mutex.
class ChartsVisibMgr : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(bool internalImu READ internalImu WRITE setInternalImu NOTIFY visibilityChanged)
    Q_PROPERTY(bool internalGPS READ internalGPS WRITE setInternalGPS NOTIFY visibilityChanged)
    Q_PROPERTY(bool susp1 READ susp1 WRITE setSusp1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool susp2 READ susp2 WRITE setSusp2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool susp3 READ susp3 WRITE setSusp3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool susp4 READ susp4 WRITE setSusp4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool brake1 READ brake1 WRITE setBrake1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool brake2 READ brake2 WRITE setBrake2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool brake3 READ brake3 WRITE setBrake3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool brake4 READ brake4 WRITE setBrake4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool speed1 READ speed1 WRITE setSpeed1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool speed2 READ speed2 WRITE setSpeed2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool speed3 READ speed3 WRITE setSpeed3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool speed4 READ speed4 WRITE setSpeed4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool steering1 READ steering1 WRITE setSteering1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool steering2 READ steering2 WRITE setSteering2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool steering3 READ steering3 WRITE setSteering3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool steering4 READ steering4 WRITE setSteering4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extImu1 READ extImu1 WRITE setExtImu1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extImu2 READ extImu2 WRITE setExtImu2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extImu3 READ extImu3 WRITE setExtImu3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extImu4 READ extImu4 WRITE setExtImu4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool pressure1 READ pressure1 WRITE setPressure1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool pressure2 READ pressure2 WRITE setPressure2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool pressure3 READ pressure3 WRITE setPressure3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool pressure4 READ pressure4 WRITE setPressure4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g1 READ extAcc100g1 WRITE setExtAcc100g1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g2 READ extAcc100g2 WRITE setExtAcc100g2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g3 READ extAcc100g3 WRITE setExtAcc100g3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g4 READ extAcc100g4 WRITE setExtAcc100g4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g5 READ extAcc100g5 WRITE setExtAcc100g5 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g6 READ extAcc100g6 WRITE setExtAcc100g6 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g7 READ extAcc100g7 WRITE setExtAcc100g7 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc100g8 READ extAcc100g8 WRITE setExtAcc100g8 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g1 READ extAcc200g1 WRITE setExtAcc200g1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g2 READ extAcc200g2 WRITE setExtAcc200g2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g3 READ extAcc200g3 WRITE setExtAcc200g3 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g4 READ extAcc200g4 WRITE setExtAcc200g4 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g5 READ extAcc200g5 WRITE setExtAcc200g5 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g6 READ extAcc200g6 WRITE setExtAcc200g6 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g7 READ extAcc200g7 WRITE setExtAcc200g7 NOTIFY visibilityChanged)
    Q_PROPERTY(bool extAcc200g8 READ extAcc200g8 WRITE setExtAcc200g8 NOTIFY visibilityChanged)
    Q_PROPERTY(bool leaningAngle READ leaningAngle WRITE setLeaningAngle NOTIFY visibilityChanged)
    Q_PROPERTY(bool heartRate READ heartRate WRITE setHeartRate NOTIFY visibilityChanged)
    Q_PROPERTY(bool cyclingPower READ cyclingPower WRITE setCyclingPower NOTIFY visibilityChanged)
    Q_PROPERTY(bool cyclingCadence READ cyclingCadence WRITE setCyclingCadence NOTIFY visibilityChanged)
    // END GENERATED properties

public:
    enum Flag {
        NoFlag = -1,
#define JOL_VISIB_FLAG(name, Name, initial) Name,
#include "core/chartsvisibflags.def"
#undef JOL_VISIB_FLAG
        FlagCount
    };

    // Created on the first call, never deleted.
    static ChartsVisibMgr *instance();

    bool flag(Flag which) const;
    // Stores the value; emits nothing (see visibilityChanged).
    void setFlag(Flag which, bool value);

    // The flags a decoder starts from before it marks the channels its run carries:
    // internal IMU, GPS, suspensions 1-2, brake 1 and speed 1 for the ordinary loaders (none of
    // them for the self-describing PRO data section), every other flag cleared. Emits nothing.
    void resetForRun(bool ordinaryLoader);
    // The flags resetForRun starts a run from, as a value a read fills before it is shown.
    using Flags = std::array<bool, FlagCount>;
    static Flags flagsAtRunStart(bool ordinaryLoader);
    // Every flag at once, then one visibilityChanged: the GUI thread takes a read's flags over.
    void takeFlags(const Flags &flags);

    bool anyExtAcc100g() const;
    bool anyExtAcc200g() const;

#define JOL_VISIB_FLAG(name, Name, initial)                                                     \
    bool name() const { return flag(Name); }                                                    \
    void set##Name(bool value) { setFlag(Name, value); }
#include "core/chartsvisibflags.def"
#undef JOL_VISIB_FLAG

Q_SIGNALS:
    void visibilityChanged();

private:
    ChartsVisibMgr();
    bool anyOf(Flag first, int count) const;

    mutable QMutex m_mutex;
    bool m_flags[FlagCount];
};
