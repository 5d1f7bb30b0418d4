#pragma once

#include "core/cppuilogic.h"
#include "app/jol.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/queuedspy.h"

#include <QFile>
#include <QTest>
#include <QUrl>

namespace TestRun {
// Opens a run file as the main run, as the menu does, and waits for the end of its
// calculations; false when the load stopped or did not end.
inline bool openMain(const QString &path)
{
    RunController *controller = Jol::instance()->run()->mainData()->controller();
    QueuedSpy done(controller, &RunController::allCalculationsFinished);
    QueuedSpy stopped(controller, &RunController::stoppedLoading);
    Jol::instance()->openRun(QUrl::fromLocalFile(path));
    return QTest::qWaitFor([&] { return done.count() + stopped.count() > 0; }, 60000) && done.count() > 0;
}

// The selection as ratios of the whole run (0 and 1: nothing selected).
inline void select(double from, double to)
{
    CppUiLogic::instance()->setSelectionFromAxis(from);
    CppUiLogic::instance()->setSelectionToAxis(to);
}

// Writes 4096 bytes of a fixed pseudo-random sequence to path (no run file of any kind).
inline bool writeRandomBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes(4096, '\0');
    quint32 x = 2463534242u;
    for (char &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x);
    }
    return file.write(bytes) == bytes.size();
}

// The whole file, empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace TestRun
