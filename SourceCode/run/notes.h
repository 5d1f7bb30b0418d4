#pragma once

#include <QObject>

class RunData;

// Notes stored in the run file. Stand-in until the notes block is read.
class Notes : public QObject
{
    Q_OBJECT

public:
    explicit Notes(RunData *parent);

private:
    RunData *m_runData = nullptr;
};
