#pragma once

#include "core/cppuilogic.h"
#include "core/jol.h"
#include "run/run.h"
#include "run/runcontroller.h"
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

// The whole file, empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace TestRun
