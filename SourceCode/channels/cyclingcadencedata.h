#pragma once

#include "channels/optionalsensorseries.h"

// Pedalling cadence (rpm) series of the run, copied unchanged from the raw store.
class CyclingCadenceData : public OptionalSensorSeries
{
    Q_OBJECT

public:
    explicit CyclingCadenceData(RunChannels *run, QObject *parent = nullptr);

public Q_SLOTS:
    void startCyclingCadenceCalculations() { copyChannel(); }
};
