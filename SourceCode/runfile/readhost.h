#pragma once

#include <QObject>
#include <QString>

struct ReadFacts;
class RunRecord;
class RunStore;
struct RunRead;

// The reader of a run as the pieces it runs see it: the run-mode decoders, the header and the
// notes. It numbers the raw store's channels and tells the state of the read under way, so that
// those pieces need nothing of the reader that creates them (RunController implements it).
class ReadHost : public QObject
{
    Q_OBJECT

public:
    // Channel numbers of the raw store.
    enum Channel {
        Time = 0,
        Latitude = 1,
        Longitude = 2,
        Altitude = 3,
        GpsSpeed = 4,
        Suspension1 = 5,   // .. 8
        Brake1 = 9,        // .. 12
        Speed1 = 13,       // .. 16
        AccX = 17,
        AccY = 18,
        AccZ = 19,
        GyroX = 20,
        GyroY = 21,
        GyroZ = 22,
        ExtImu1Time = 23,
        ExtImu2Time = 24,
        ExtImu1AccX = 25, // external IMU 1 at 25, 27, 29 (acc) and 31, 33, 35 (gyro); IMU 2 one above
        ExtAcc100g1 = 37,  // .. 44
        ExtAcc200g1 = 45,  // .. 52
        Pressure1Time = 53, // .. 56
        Pressure1 = 57,    // .. 60
        Steering1 = 65,    // .. 68
        QuadAux4 = 69,
        QuadAux5 = 70,
        CarAux5 = 71,
        OpenCh1 = 72,      // .. 81
        RawCh1 = 82,       // .. 89
        HeartRate = 90,
        CyclingPower = 91,
        Cadence = 92,
        ExternalTrigger = 93,
        ChannelCount = 94,
    };
    Q_ENUM(Channel)

    // Presence flags of the sensors a run carries.
    enum PresenceFlag {
        PresentSusp1 = 0,        // .. 3
        PresentBrake1 = 4,       // .. 7
        PresentSpeed1 = 8,       // .. 11
        PresentExtImu1 = 12,     // .. 13
        PresentExtAcc100g1 = 14, // .. 21
        PresentExtAcc200g1 = 22, // .. 29
        PresentPressure1 = 30,   // .. 31
        PresentFurther1 = 32,    // .. 37; the fourth marks steering 1
        PresentSteering1 = 35,
        PresenceFlagCount = 38,
    };

    // Sensor counts per family.
    enum Count {
        SuspensionCount = 0,
        BrakeCount,
        SpeedCount,
        ExtImuCount,
        ExtAcc100gCount,
        ExtAcc200gCount,
        PressureCount,
        SteeringCount,
        CountCount,
    };

    using QObject::QObject;

    // The run this reader reads.
    virtual RunRecord *runData() const = 0;
    // The read in progress (or run last): what the decoders fill; the reading thread's alone.
    virtual RunRead &reading() = 0;
    virtual ReadFacts &readFacts() = 0;
    // The store of the run on screen, and where its notes block lies.
    virtual const RunStore &store() const = 0;
    virtual int fwVersion_E() const = 0;

    virtual bool stopFlag() const = 0;
    virtual void setStopFlag(bool stop) = 0;
    // True once a newer open has replaced the read: it stops at its next check.
    virtual bool readAbandoned() const = 0;
    // Whether the read about to start, or running, may ask the user (a comparison run's does
    // not).
    virtual bool asksQuestions() const = 0;
    // Announces the end of a read that shows no file (stoppedLoading), with the run's address
    // back at the run on screen, so that its title and its row in the runs browser stay its
    // own; empty when none was on screen. Called by the reading thread.
    virtual void announceStop() = 0;

    // The user-facing text of a read error ("ERR_001" ...).
    static QString readErrorText(const char *code);
    // The same, followed by the file and what is wrong with it, for the user to act on.
    static QString readErrorText(const char *code, const QString &path, const QString &cause);

Q_SIGNALS:
    void startLoadingFile();
    void stoppedLoading();
};
