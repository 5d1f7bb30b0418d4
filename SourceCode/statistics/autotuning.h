#pragma once

#include <QObject>

class Run;
class RunData;

// Stand-in until the tuning advice is built.
class AutoTuning : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool syncSelec READ syncSelec WRITE setSyncSelec NOTIFY syncSelecChanged)

public:
    AutoTuning(RunData *mainData, Run *parent);

    bool syncSelec() const;
    void setSyncSelec(bool sync);

Q_SIGNALS:
    void syncSelecChanged();

private:
    RunData *m_mainData = nullptr;
    bool m_syncSelec = false;
};
