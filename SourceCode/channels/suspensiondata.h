#pragma once

#include <QObject>

class RunData;

// Stand-in until suspension processing is built: keeps the manual-zero indices and the
// pipeline contract of both layers.
class SuspensionData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int manualSusp1Min READ manualSusp1Min NOTIFY manualSusp1MinChanged)
    Q_PROPERTY(int manualSusp2Min READ manualSusp2Min NOTIFY manualSusp2MinChanged)

public:
    explicit SuspensionData(RunData *parent);

    int manualSusp1Min() const;
    int manualSusp2Min() const;

    // First-layer task.
    void startSuspensionCalculations();
    // Second-layer task; only the pipeline's run (updateOnly false) reports to the owner.
    void onStartSuspCalculation(bool updateOnly);
    void resetManualZeros();

Q_SIGNALS:
    void manualSusp1MinChanged();
    void manualSusp2MinChanged();
    void notifyFinishSuspCalculation();

protected:
    void setManualMins(int susp1, int susp2);

private:
    RunData *m_runData = nullptr;
    int m_manualSusp1Min = -1;
    int m_manualSusp2Min = -1;
};
