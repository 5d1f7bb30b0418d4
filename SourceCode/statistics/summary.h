#pragma once

#include <QObject>

class RunData;
class SummaryDataManager;

// Run summary. Until the statistics are built it only names the run when its pipeline ends.
class Summary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SummaryDataManager *summaryData READ summaryData CONSTANT)
    Q_PROPERTY(bool syncSelec READ syncSelec WRITE setSyncSelec NOTIFY syncSelecChanged)

public:
    explicit Summary(RunData *parent);

    SummaryDataManager *summaryData() const;
    bool syncSelec() const;
    void setSyncSelec(bool sync);

public Q_SLOTS:
    void onCalculationsFinished();
    void onSuspCalcsFinished();

Q_SIGNALS:
    void syncSelecChanged();

private:
    RunData *m_runData = nullptr;
    SummaryDataManager *m_summaryData = nullptr;
    bool m_syncSelec = false;
};
