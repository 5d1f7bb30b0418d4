#pragma once

#include "statistics/previewdata.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class RunChannels;
class CppUiLogic;

// The figures of a time range of the main run that the selection-preview dialog shows, without
// applying that range to the views: the range's start and end times, average and highest value
// of each channel present, compression and rebound velocities, IMU axis figures and braking
// times. The dialog asks for them when the user marks a range while holding the space bar.
//
// The range is two ratios of the whole run; a series of n samples is read from index
// int(n * start) up to, not including, int(n * end), in place. Figures of a channel the run does
// not carry are left as they are. A mean, highest or lowest value over no sample is NaN.
//
// GUI thread only. The figures are reduced by a task of the main run on the thread pool (long
// ranges on several threads) from shares of the series; the GUI thread then stores them in the
// order they are listed, each with its change signal, and figuresTakenOver() follows once no
// figure asked for is still to come. A newer request drops the figures of an older one that
// it computes again, and a newer read of the run drops them all. The time labels are written
// at once.
class SelecPreviewController : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(QString timeStart READ timeStart WRITE setTimeStart NOTIFY timeStartChanged)
    Q_PROPERTY(QString timeEnd READ timeEnd WRITE setTimeEnd NOTIFY timeEndChanged)
    Q_PROPERTY(PreviewData *susp1 READ susp1 WRITE setSusp1 NOTIFY susp1Changed)
    Q_PROPERTY(PreviewData *susp2 READ susp2 WRITE setSusp2 NOTIFY susp2Changed)
    Q_PROPERTY(PreviewData *susp3 READ susp3 WRITE setSusp3 NOTIFY susp3Changed)
    Q_PROPERTY(PreviewData *susp4 READ susp4 WRITE setSusp4 NOTIFY susp4Changed)
    Q_PROPERTY(PreviewData *speed1 READ speed1 WRITE setSpeed1 NOTIFY speed1Changed)
    Q_PROPERTY(PreviewData *speed2 READ speed2 WRITE setSpeed2 NOTIFY speed2Changed)
    Q_PROPERTY(PreviewData *imu READ imu WRITE setImu NOTIFY imuChanged)
    Q_PROPERTY(double fBrake READ fBrake WRITE setFBrake NOTIFY fBrakeChanged)
    Q_PROPERTY(double rBrake READ rBrake WRITE setRBrake NOTIFY rBrakeChanged)
    Q_PROPERTY(PreviewData *pressure1 READ pressure1 WRITE setPressure1 NOTIFY pressure1Changed)
    Q_PROPERTY(PreviewData *pressure2 READ pressure2 WRITE setPressure2 NOTIFY pressure2Changed)
    Q_PROPERTY(PreviewData *extImu1 READ extImu1 WRITE setExtImu1 NOTIFY extImu1Changed)
    Q_PROPERTY(PreviewData *extImu2 READ extImu2 WRITE setExtImu2 NOTIFY extImu2Changed)
    Q_PROPERTY(PreviewData *steering READ steering WRITE setSteering NOTIFY steeringChanged)
    Q_PROPERTY(PreviewData *steeringVelo READ steeringVelo WRITE setSteeringVelo NOTIFY steeringVeloChanged)
    Q_PROPERTY(PreviewData *extAcc100g1 READ extAcc100g1 WRITE setExtAcc100g1 NOTIFY extAcc100g1Changed)
    Q_PROPERTY(PreviewData *extAcc100g2 READ extAcc100g2 WRITE setExtAcc100g2 NOTIFY extAcc100g2Changed)
    Q_PROPERTY(PreviewData *extAcc100g3 READ extAcc100g3 WRITE setExtAcc100g3 NOTIFY extAcc100g3Changed)
    Q_PROPERTY(PreviewData *susp1Compress READ susp1Compress WRITE setSusp1Compress NOTIFY susp1CompressChanged)
    Q_PROPERTY(PreviewData *susp2Compress READ susp2Compress WRITE setSusp2Compress NOTIFY susp2CompressChanged)
    Q_PROPERTY(PreviewData *susp3Compress READ susp3Compress WRITE setSusp3Compress NOTIFY susp3CompressChanged)
    Q_PROPERTY(PreviewData *susp4Compress READ susp4Compress WRITE setSusp4Compress NOTIFY susp4CompressChanged)
    Q_PROPERTY(PreviewData *susp1Rebound READ susp1Rebound WRITE setSusp1Rebound NOTIFY susp1ReboundChanged)
    Q_PROPERTY(PreviewData *susp2Rebound READ susp2Rebound WRITE setSusp2Rebound NOTIFY susp2ReboundChanged)
    Q_PROPERTY(PreviewData *susp3Rebound READ susp3Rebound WRITE setSusp3Rebound NOTIFY susp3ReboundChanged)
    Q_PROPERTY(PreviewData *susp4Rebound READ susp4Rebound WRITE setSusp4Rebound NOTIFY susp4ReboundChanged)
    Q_PROPERTY(PreviewData *gpsSpeed READ gpsSpeed WRITE setGpsSpeed NOTIFY gpsSpeedChanged)
    Q_PROPERTY(PreviewData *leaningAngle READ leaningAngle WRITE setLeaningAngle NOTIFY leaningAngleChanged)
    Q_PROPERTY(ImuPreviewData *internalAccX READ internalAccX WRITE setInternalAccX NOTIFY internalAccXChanged)
    Q_PROPERTY(ImuPreviewData *internalAccY READ internalAccY WRITE setInternalAccY NOTIFY internalAccYChanged)
    Q_PROPERTY(ImuPreviewData *internalAccZ READ internalAccZ WRITE setInternalAccZ NOTIFY internalAccZChanged)
    Q_PROPERTY(ImuPreviewData *internalGyroX READ internalGyroX WRITE setInternalGyroX NOTIFY internalGyroXChanged)
    Q_PROPERTY(ImuPreviewData *internalGyroY READ internalGyroY WRITE setInternalGyroY NOTIFY internalGyroYChanged)
    Q_PROPERTY(ImuPreviewData *internalGyroZ READ internalGyroZ WRITE setInternalGyroZ NOTIFY internalGyroZChanged)
    Q_PROPERTY(ImuPreviewData *external1AccX READ external1AccX WRITE setExternal1AccX NOTIFY external1AccXChanged)
    Q_PROPERTY(ImuPreviewData *external1AccY READ external1AccY WRITE setExternal1AccY NOTIFY external1AccYChanged)
    Q_PROPERTY(ImuPreviewData *external1AccZ READ external1AccZ WRITE setExternal1AccZ NOTIFY external1AccZChanged)
    Q_PROPERTY(ImuPreviewData *external1GyroX READ external1GyroX WRITE setExternal1GyroX NOTIFY external1GyroXChanged)
    Q_PROPERTY(ImuPreviewData *external1GyroY READ external1GyroY WRITE setExternal1GyroY NOTIFY external1GyroYChanged)
    Q_PROPERTY(ImuPreviewData *external1GyroZ READ external1GyroZ WRITE setExternal1GyroZ NOTIFY external1GyroZChanged)
    Q_PROPERTY(ImuPreviewData *external2AccX READ external2AccX WRITE setExternal2AccX NOTIFY external2AccXChanged)
    Q_PROPERTY(ImuPreviewData *external2AccY READ external2AccY WRITE setExternal2AccY NOTIFY external2AccYChanged)
    Q_PROPERTY(ImuPreviewData *external2AccZ READ external2AccZ WRITE setExternal2AccZ NOTIFY external2AccZChanged)
    Q_PROPERTY(ImuPreviewData *external2GyroX READ external2GyroX WRITE setExternal2GyroX NOTIFY external2GyroXChanged)
    Q_PROPERTY(ImuPreviewData *external2GyroY READ external2GyroY WRITE setExternal2GyroY NOTIFY external2GyroYChanged)
    Q_PROPERTY(ImuPreviewData *external2GyroZ READ external2GyroZ WRITE setExternal2GyroZ NOTIFY external2GyroZChanged)
    // END GENERATED properties

public:
    // mainRun: the run whose selection is previewed.
    SelecPreviewController(RunChannels *mainRun, QObject *parent);

#define JOL_SELECPREVIEW_FIELD(Type, name, Name)                                                 \
    Type name() const { return m_##name; }                                                       \
    void set##Name(Type value);
#include "statistics/selecpreviewfields.def"
#undef JOL_SELECPREVIEW_FIELD

    // Stores the range (start -1 keeps the stored one), writes the time labels and, for the
    // stacked view (0) or the suspension view (1), the figures of that view.
    Q_INVOKABLE void calculateForRange(int view, double start = -1, double end = -1);
    // The travel figures of the present suspensions over the stored range, in the travel type
    // and unit in force now.
    Q_INVOKABLE void calculateSuspensions();

    // The stored range, ordered and inside 0..1 (the last asked for).
    double rangeStart() const { return m_start; }
    double rangeEnd() const { return m_end; }

    // The reductions of one computation and the figures stored from them (source file only).
    class Batch;

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void timeStartChanged();
    void timeEndChanged();
    void susp1Changed();
    void susp2Changed();
    void susp3Changed();
    void susp4Changed();
    void speed1Changed();
    void speed2Changed();
    void imuChanged();
    void fBrakeChanged();
    void rBrakeChanged();
    void pressure1Changed();
    void pressure2Changed();
    void extImu1Changed();
    void extImu2Changed();
    void steeringChanged();
    void steeringVeloChanged();
    void extAcc100g1Changed();
    void extAcc100g2Changed();
    void extAcc100g3Changed();
    void susp1CompressChanged();
    void susp2CompressChanged();
    void susp3CompressChanged();
    void susp4CompressChanged();
    void susp1ReboundChanged();
    void susp2ReboundChanged();
    void susp3ReboundChanged();
    void susp4ReboundChanged();
    void gpsSpeedChanged();
    void leaningAngleChanged();
    void internalAccXChanged();
    void internalAccYChanged();
    void internalAccZChanged();
    void internalGyroXChanged();
    void internalGyroYChanged();
    void internalGyroZChanged();
    void external1AccXChanged();
    void external1AccYChanged();
    void external1AccZChanged();
    void external1GyroXChanged();
    void external1GyroYChanged();
    void external1GyroZChanged();
    void external2AccXChanged();
    void external2AccYChanged();
    void external2AccZChanged();
    void external2GyroXChanged();
    void external2GyroYChanged();
    void external2GyroZChanged();
    // END GENERATED signals
    // The figures of every request still wanted have been stored.
    void figuresTakenOver();

private:
    // DataFields key of the travel series of suspension i (0..3).
    int suspensionColumn(int i) const;
    void updateTimeLabels();
    // Computes the batch as a task and takes its figures over; range: every figure of a view,
    // else the travel figures alone.
    void start(const std::shared_ptr<Batch> &batch, bool range);
    void queueSuspensions(Batch &batch) const;
    void queueExtAcc100g(Batch &batch) const;
    void calculateStackView();
    void calculateSuspensionView();
    void calculateBrakeTimes(Batch &batch);
    // Compression and rebound velocities of suspension i + 1.
    void calculateVelocities(Batch &batch, int i, PreviewData *compress, PreviewData *rebound);
    void calculateInternalImu(Batch &batch);
    // External IMU k + 1 (k is 0 or 1).
    void calculateExternalImu(Batch &batch, int k);

    RunChannels *m_mainRun = nullptr;
    CppUiLogic *m_uiLogic = nullptr;
    double m_start = 0.0;
    double m_end = 1.0;
    // The numbers of the last request, of the last one with travel figures (all of them) and of
    // the last with every figure of a view; whether the figures of the last request and of the
    // last view request are still to come; the run's load they were asked for.
    quint64 m_serial = 0;
    quint64 m_travelSerial = 0;
    quint64 m_rangeSerial = 0;
    bool m_lastPending = false;
    bool m_rangePending = false;
    quint64 m_epoch = 0;

#define JOL_SELECPREVIEW_FIELD(Type, name, Name) Type m_##name;
#include "statistics/selecpreviewfields.def"
#undef JOL_SELECPREVIEW_FIELD
};
