#pragma once

#include "bench/support/benchapp.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

namespace BenchApp {

// Times of the state machine's steps during one window change: the selection starts (the
// models' statistics follow), the window is applied (the statistics are done), the charts
// have been rendered.
class SelectionStamps : public QObject
{
    Q_OBJECT
public:
    QElapsedTimer clock;
    qint64 started = 0, applied = 0, rendered = 0;

    // Follows the QML state machine `sm` (its signals are declared in QML, so by name).
    void watch(QObject *sm)
    {
        QObject::connect(sm, SIGNAL(startSelection()), this, SLOT(selectionStarted()));
        QObject::connect(sm, SIGNAL(applySelection(QString)), this, SLOT(selectionApplied()));
        QObject::connect(sm, SIGNAL(finishRendering()), this, SLOT(renderingFinished()));
    }
    // Runs one window change (`change`) and stamps its steps; the milliseconds it took.
    double time(const std::function<void()> &change)
    {
        started = applied = rendered = 0;
        clock.start();
        change();
        return clock.nsecsElapsed() / 1e6;
    }
    double statsMs() const { return (applied - started) / 1e6; }
    double chartsMs() const { return (rendered - applied) / 1e6; }

public Q_SLOTS:
    void selectionStarted() { started = clock.nsecsElapsed(); }
    void selectionApplied() { applied = clock.nsecsElapsed(); }
    void renderingFinished() { rendered = clock.nsecsElapsed(); }
};

// Stamps of the state machine that `page` reaches; null when it reaches none.
inline SelectionStamps *watchStateMachine(QObject *page)
{
    auto *sm = evaluate(page, QStringLiteral("JolSM")).value<QObject *>();
    if (!sm)
        return nullptr;
    auto *stamps = new SelectionStamps;
    stamps->watch(sm);
    return stamps;
}

} // namespace BenchApp
