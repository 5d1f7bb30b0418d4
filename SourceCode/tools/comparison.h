#pragma once

#include <QObject>

class Run;
class RunData;

// Stand-in until the run comparison is built.
class Comparison : public QObject
{
    Q_OBJECT

public:
    Comparison(RunData *mainData, RunData *comparData, Run *parent);

private:
    RunData *m_mainData = nullptr;
    RunData *m_comparData = nullptr;
};
