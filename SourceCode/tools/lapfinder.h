#pragma once

#include <QObject>

class Run;
class RunData;

// Stand-in until lap detection is built: holds the counts that closing a run resets.
class LapFinder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int sizeOfSplits READ sizeOfSplits NOTIFY sizeOfSplitsChanged)

public:
    LapFinder(RunData *mainData, Run *parent);

    int size() const;
    int sizeOfSplits() const;

    Q_INVOKABLE void clearData();

Q_SIGNALS:
    void sizeChanged();
    void sizeOfSplitsChanged();

private:
    RunData *m_mainData = nullptr;
    int m_size = 0;
    int m_sizeOfSplits = 0;
};
