#pragma once

#include "core/storedseries.h"
#include "run/readfacts.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>

class QIODevice;
class RunModeBase;
class RunRecord;
class RunStream;

// Run-file reader and raw channel store. A read runs as a task on the global thread pool:
// it checks the suffix, recognises the header record, lets the run-mode decoder fill the
// store and announces the outcome with startLoadingFile and then fileLoaded or
// stoppedLoading.
class RunController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int fwVersion_E READ fwVersion_E WRITE setFwVersion_E NOTIFY fwVersion_EChanged)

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

    // run: the run this controller reads (its parent, too).
    RunController(RunRecord *run, QObject *parent);

    RunRecord *runData() const { return m_runData; }

    int fwVersion_E() const;
    void setFwVersion_E(int version);
    // Device type of the file read last (0 telemetry unit, 1 timing device).
    int deviceType() const;

    // The read task; runs on a pool thread. True when a decoder ran.
    bool readRunFile(const QUrl &url);
    // The read's two steps between opening a file and decoding its data section (the fuzz
    // target of the decoders takes them too): takeHeaderRecord reads the header record at the
    // file's start into the run (header, firmware generation, device type); decoderFor gives
    // the decoder that suffix and the header's run mode select for the data section that
    // follows, or null when a ".jol" header names no run mode the program decodes.
    void takeHeaderRecord(QIODevice &file);
    std::unique_ptr<RunModeBase> decoderFor(const QString &suffix, RunStream *stream);
    // Starts the read of a comparison run on the pool and returns at once; the read asks no
    // question and announces its end as every read does (fileLoaded or stoppedLoading).
    Q_INVOKABLE void invokeRead(const QUrl &fileUrl);
    // What the read in progress tells the shared singletons; the reading thread's alone.
    ReadFacts &readFacts() { return m_readFacts; }
    // On the GUI thread: takes over what the read that loaded last told the shared singletons,
    // unless a newer load has replaced it. A read queues this itself.
    void takeOverRead();

    QString jolMode() const;
    QString samplingMode() const;
    static QString fileSuffix(const QUrl &url);
    // The user-facing text of a read error ("ERR_001" ...).
    static QString readErrorText(const char *code);
    // Accepted run-file suffixes; the position in the list selects the decoder.
    static const QStringList &runFileSuffixes();
    // True when a read of url would replace the run on screen: an accepted suffix that is not
    // the open mode's (an open-mode file is converted, not shown).
    static bool readReplacesRun(const QUrl &url);
    QString suffix() const { return m_suffix; }

    void clearChannels();
    void resetCalibrations();
    void clearChannelPresence();
    void setCalibrated();
    void resetChartsVisibility(bool proMode);

    void presetMtb();
    void presetMx();
    void presetV3Lite();
    void presetV3TwoConn();
    void presetQuad();
    void presetCar();
    void presetZuroza();
    void presetCustomer(const QString &customer);

    // The raw store: one series per channel number, each held in the narrowest form that
    // reads back every sample as the double the decoder wrote. Assigning a whole series (a
    // fixture) holds it as given.
    const StoredSeries &channel(int number) const { return m_channels[size_t(number)]; }
    StoredSeries &channel(int number) { return m_channels[size_t(number)]; }
    // Whether reads narrow the store and the calculations hold their series in narrow or
    // derived forms (on; off holds every channel as decoded and every series as computed, for
    // tests that compare the two).
    static bool narrowChannels();
    static void setNarrowChannels(bool on);
    // What a decoder appends to: plain doubles, turned into the store once the file is read.
    QVector<double> &decodeChannel(int number) { return m_decoded[size_t(number)]; }
    const QVector<double> &decodeChannel(int number) const { return m_decoded[size_t(number)]; }

    bool isPresent(int flag) const { return m_present[size_t(flag)]; }
    void setPresent(int flag, bool present = true) { m_present[size_t(flag)] = present; }
    int count(int family) const { return m_counts[size_t(family)]; }
    void setCount(int family, int value) { m_counts[size_t(family)] = value; }
    void addToCount(int family) { ++m_counts[size_t(family)]; }
    // Caps every count at the number of store channels of its family, so that a header
    // naming one sensor on several inputs never makes a family reach into the next one.
    void boundCounts();

    bool hasCalibration() const { return m_hasCalibration; }
    QVector<double> &suspensionCalibration() { return m_suspensionCalibration; }
    QVector<double> &brakeCalibration() { return m_brakeCalibration; }
    const QVector<double> &suspensionCalibration() const { return m_suspensionCalibration; }
    const QVector<double> &brakeCalibration() const { return m_brakeCalibration; }

    QString imuChip() const { return m_imuChip; }
    void setImuChip(const QString &chip) { m_imuChip = chip; }

    qint64 notesOffset() const { return m_notesOffset; }
    void setNotesOffset(qint64 offset) { m_notesOffset = offset; }
    // True when the notes block of the file read last was read whole behind the end marker,
    // the one case in which it may be rewritten in place.
    bool notesBlockComplete() const { return m_notesBlockComplete; }
    void setNotesBlockComplete(bool complete) { m_notesBlockComplete = complete; }
    // Whether the read handed a notes block over (timing-device and open-mode reads do not).
    bool notesHandedOver() const { return m_notesHandedOver; }
    void setNotesHandedOver(bool handedOver) { m_notesHandedOver = handedOver; }

    bool stopFlag() const { return m_stopFlag; }
    // The load the read running (or run last) belongs to; set on the GUI thread before the
    // read starts.
    quint64 readEpoch() const { return m_readEpoch.loadAcquire(); }
    void setReadEpoch(quint64 epoch) { m_readEpoch.storeRelease(epoch); }
    // True once a newer open has replaced the read: it stops at its next check.
    bool readAbandoned() const;
    // Asks the running read to stop (a newer open replaces it) and wakes it when it waits for
    // the missing-notes answer. The replacing open has already made the read stale.
    void requestStop();
    // Whether the read about to start, or running, may ask the user (a comparison run's does
    // not); set on the GUI thread before the read starts.
    bool asksQuestions() const { return m_asksQuestions.loadAcquire() != 0; }
    void setAsksQuestions(bool asks) { m_asksQuestions.storeRelease(asks ? 1 : 0); }
    void setStopFlag(bool stop) { m_stopFlag = stop; }

    QVariant rawHeader() const { return m_rawHeader; }

    // Customer runs: start of the run and of the customer recording.
    int runStartTime = 0;
    int customStartTime = 0;
    quint32 customStartMillis = 0;

Q_SIGNALS:
    void fwVersion_EChanged();
    void startLoadingFile();
    void fileLoaded();
    void stoppedLoading();
    void allCalculationsFinished();

private:
    // What a read replaces of the run on screen: taken before the read writes anything and
    // put back when the read does not end with a loaded file (runFacts: with the header's
    // suspension count and brakes type).
    struct Snapshot;
    void takeSnapshot(Snapshot &before);
    void restoreSnapshot(Snapshot &before, bool runFacts);
    // Leaves the read's facts for the GUI thread to take over; showsRun: the read replaces the
    // run on screen (a converted file keeps the chart flags and features of the run on screen).
    void handOverFacts(bool showsRun);
    void rebaseTime();
    // Store channels with the same samples share one buffer.
    void shareEqualChannels();
    // The decoded channels become the store, each as narrow as its samples allow.
    void sealChannels();
    void releaseDecoded();

    RunRecord *m_runData = nullptr;
    qint64 m_notesOffset = 0;
    bool m_stopFlag = false;
    QAtomicInt m_asksQuestions = 1;
    QAtomicInteger<quint64> m_readEpoch = 1;
    QAtomicInt m_fwVersion = 0;
    QAtomicInt m_deviceType = 0;
    QVariant m_rawHeader;
    QString m_suffix;
    QString m_imuChip = QStringLiteral("MPU6050");
    bool m_hasCalibration = false;
    QVector<double> m_suspensionCalibration = QVector<double>(4, 0.0);
    QVector<double> m_brakeCalibration = QVector<double>(4, 0.0);
    std::array<StoredSeries, ChannelCount> m_channels;
    std::array<QVector<double>, ChannelCount> m_decoded;
    std::array<bool, PresenceFlagCount> m_present{};
    std::array<int, CountCount> m_counts{};
    bool m_notesBlockComplete = false;
    bool m_notesHandedOver = false;
    ReadFacts m_readFacts;
    // The facts a read handed over, until the GUI thread takes them.
    struct HandedFacts
    {
        bool pending = false;
        bool showsRun = false;
        quint64 epoch = 0;
        ReadFacts facts;
    };
    QMutex m_handedLock;
    HandedFacts m_handed;
};
