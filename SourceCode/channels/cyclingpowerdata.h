#pragma once

#include "channels/optionalsensorseries.h"

// Cycling power (W) series of the run, copied unchanged from the raw store.
class CyclingPowerData : public OptionalSensorSeries
{
    Q_OBJECT

public:
    explicit CyclingPowerData(RunChannels *run, QObject *parent = nullptr);

public Q_SLOTS:
    void startCyclingPowerCalculations() { copyChannel(); }
};
