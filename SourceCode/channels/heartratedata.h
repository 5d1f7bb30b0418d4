#pragma once

#include "channels/optionalsensorseries.h"

// Heart-rate (bpm) series of the run, copied unchanged from the raw store.
class HeartRateData : public OptionalSensorSeries
{
    Q_OBJECT

public:
    explicit HeartRateData(RunChannels *run, QObject *parent = nullptr);

public Q_SLOTS:
    void startHeartRateCalculations() { copyChannel(); }
};
