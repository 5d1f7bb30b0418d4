#include "core/jol.h"

#include "device/device.h"
#include "run/run.h"
#include "run/rundata.h"
#include "tools/springcalculator.h"
#include "update/jolupdater.h"
#include "update/updatefeed.h"

#include <QAtomicPointer>

namespace {
// Set at the very start of construction, so that code reached while the tree is being built
// finds the root instead of re-entering the one-time initialisation below.
QAtomicPointer<Jol> s_instance;
} // namespace

Jol *Jol::instance(QQmlEngine *engine)
{
    if (Jol *existing = s_instance.loadAcquire())
        return existing;
    static Jol *const theInstance = new Jol(engine);
    return theInstance;
}

Jol::Jol(QQmlEngine *engine)
    : QObject(nullptr)
{
    s_instance.storeRelease(this);
    // Order matters: the run container creates the shared singletons its tools rely on.
    m_run = new Run(engine, this);
    m_device = new Device(this);
    m_springCalc = new SpringCalculator(this);
    // The updater has no parent, as the rest of the update machinery expects.
    m_updater = new JolUpdater(updateFeedUrl());
    m_updater->checkForUpdate();
}

Run *Jol::run() const
{
    return m_run;
}

Device *Jol::device() const
{
    return m_device;
}

SpringCalculator *Jol::springCalc() const
{
    return m_springCalc;
}

JolUpdater *Jol::updater() const
{
    return m_updater;
}

void Jol::openRun(const QUrl &url)
{
    // isOpen never returns to false, so every open after the first closes first.
    if (m_run->mainData()->isOpen())
        m_run->closeRun();
    m_run->mainData()->openRunAsync(url);
}
