/*
 * Copies a run's facts into the shared UI singletons along two paths. The header calls the mirror
 * functions for single values, while the controller's signal delivers a whole read to takeOver.
 * That slot writes the device, run type and product first, then returns early for a run that is
 * not shown, which leaves the chart flags and features untouched.
 */
#include "run/runmirror.h"

#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "runfile/readfacts.h"
#include "runfile/runcontroller.h"
#include "runfile/runheader.h"

#include <atomic>

namespace {
std::atomic<RunMirror::ChartFlagsMaker> s_chartFlagsMaker{nullptr};
} // namespace

void RunMirror::setChartFlagsMaker(ChartFlagsMaker maker)
{
    s_chartFlagsMaker.store(maker);
}

RunMirror::RunMirror(RunController *controller, RunHeader *header, QObject *parent)
    : QObject(parent)
    , m_header(header)
{
    header->setMirror(this);
    // Direct, so takeOver runs inside the emit on the emitting thread and the singletons are
    // written before the emit returns.
    connect(controller, &RunController::readTakenOver, this, &RunMirror::takeOver, Qt::DirectConnection);
}

// Each value reaches the UI logic on the thread that sets it, as it is set; the UI logic's
// setters signal only a change.
void RunMirror::mirrorRunType(const QString &runType)
{
    CppUiLogic::instance()->setRunType(runType);
}

void RunMirror::mirrorSuspCount(int count)
{
    CppUiLogic::instance()->setSuspCount(count);
}

void RunMirror::mirrorBrakesType(const QString &type)
{
    CppUiLogic::instance()->setBrakesType(type);
}

void RunMirror::takeOver(const ReadFacts &facts, bool showsRun)
{
    CppUiLogic *uiLogic = CppUiLogic::instance();
    uiLogic->setDeviceType(facts.deviceType);
    uiLogic->setCustomRunType(facts.customRunType);
    uiLogic->setProductName(facts.productName);
    m_header->mirrorIntoUiLogic();
    if (!showsRun)
        return;
    if (facts.sensors.known) {
        // Loaded once into a local, so the pointer tested is also the one called.
        if (const ChartFlagsMaker maker = s_chartFlagsMaker.load())
            ChartsVisibMgr::instance()->takeFlags(maker(facts.sensors));
    }
    FeaturesManager *features = FeaturesManager::instance();
    if (facts.featuresSet)
        features->selectFor(facts.featuresFor);
    if (!facts.viewsFor.isEmpty())
        features->selectViews(facts.viewsFor);
}
