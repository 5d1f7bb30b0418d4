#pragma once

#include "run/runcontroller.h"

#include <QObject>
#include <QUrl>
#include <QtTest>

// Counts the ends of a run's reads on the test's thread: fileLoaded or stoppedLoading. What a
// loaded read hands the GUI thread is queued before its fileLoaded, so it is taken over by the
// time the end is counted here.
class ReadEnds : public QObject
{
public:
    explicit ReadEnds(const RunController *controller)
    {
        connect(controller, &RunController::fileLoaded, this, [this] { ++m_count; }, Qt::QueuedConnection);
        connect(controller, &RunController::stoppedLoading, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }

    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Starts the comparison read of path and handles events until that read has ended; false when
// it did not end within timeoutMs.
inline bool readComparisonRun(RunController *controller, const QString &path, int timeoutMs = 60000)
{
    ReadEnds ends(controller);
    controller->invokeRead(QUrl::fromLocalFile(path));
    return QTest::qWaitFor([&] { return ends.count() > 0; }, timeoutMs);
}
