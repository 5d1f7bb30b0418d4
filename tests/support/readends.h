#pragma once

#include "runfile/runcontroller.h"
#include "runfile/runrecord.h"

#include <QObject>
#include <QUrl>
#include <QtTest>

#include <memory>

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

// Runs read (a direct read of the test) as the run's next read, once the tasks of its previous
// load have ended, and handles events until it has run; false when it did not run within
// timeoutMs. Nothing blocks while the tasks end.
template<typename Read>
bool readWhenIdle(RunRecord *run, Read read, int timeoutMs = 60000)
{
    const auto ran = std::make_shared<bool>(false);
    run->readWhenIdle([ran, read] {
        read();
        *ran = true;
    });
    return QTest::qWaitFor([&] { return *ran; }, timeoutMs);
}
