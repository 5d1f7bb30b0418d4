#pragma once

#include <QElapsedTimer>
#include <QtTest>

// Handles events until done() holds or timeoutMs have passed; false on the timeout. Polls
// every millisecond, where QTRY_* waits 50 ms between checks: a test that waits for hundreds
// of short loads stays quick.
template<typename Done>
bool waitUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(1);
    }
    return true;
}
