#pragma once

#include "bench/support/benchapp.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

namespace BenchApp {

// Times of the state machine's steps during one window change, from the selection manager's
// call: the window is applied (the models' statistics are taken over), the charts have been
// rendered.
class SelectionStamps : public QObject
{
    Q_OBJECT
public:
    QElapsedTimer clock;
    qint64 applied = 0, rendered = 0;

    // Follows the QML state machine `sm` (its signals are declared in QML, so by name).
    void watch(QObject *sm)
    {
        QObject::connect(sm, SIGNAL(applySelection(QString)), this, SLOT(selectionApplied()));
        QObject::connect(sm, SIGNAL(finishRendering()), this, SLOT(renderingFinished()));
    }
    // Runs one window change (`change`) and stamps its steps; the milliseconds it took.
    double time(const std::function<void()> &change)
    {
        applied = rendered = 0;
        clock.start();
        change();
        return clock.nsecsElapsed() / 1e6;
    }
    double statsMs() const { return applied / 1e6; }
    double chartsMs() const { return (rendered - applied) / 1e6; }

public Q_SLOTS:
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
