#include "app/jol.h"

#include "charts/chartflags.h"
#include "charts/rundatamodel.h"
#include "device/device.h"
#include "export/exportreport.h"
#include "export/exportrun.h"
#include "runfile/notes.h"
#include "run/run.h"
#include "run/rundata.h"
#include "run/runmirror.h"
#include "runfile/runcontroller.h"
#include "analysis/comparison.h"
#include "analysis/lapfinder.h"
#include "analysis/leverage.h"
#include "analysis/mapcharacteristics.h"
#include "analysis/springcalculator.h"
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
    // Every run data gets the charts' table model, made before the run container builds them.
    RunData::setTableMaker([](RunData *run) {
        auto *model = new RunDataModel(run);
        return RunData::Table{model, model};
    });
    // And the charts decide which of them a run's sensors show.
    RunMirror::setChartFlagsMaker(&ChartFlags::forSensors);
    // Order matters: the run container creates the shared singletons its tools rely on.
    m_run = new Run(this);
    buildRunTools(engine);
    m_device = new Device(this);
    m_springCalc = new SpringCalculator(this);
    // The updater has no parent, as the rest of the update machinery expects.
    m_updater = new JolUpdater(updateFeedUrl());
    m_updater->checkForUpdate();
}

void Jol::buildRunTools(QQmlEngine *engine)
{
    // The tools above the run pipeline are children of the run container, which hands them to
    // QML; the two runs get what of them their channels and tables read.
    Run::Tools tools;
    tools.exportReport = new ExportReport(engine, m_run);
    tools.leverage = new Leverage(m_run);
    RunData *mainData = m_run->mainData();
    RunData *comparData = m_run->comparData();
    tools.comparison = new Comparison(mainData, comparData, m_run);
    tools.lapFinder = new LapFinder(mainData, m_run);
    tools.exportRun = new ExportRun(mainData, m_run);
    tools.mapCharacteristics = new MapCharacteristics(mainData, m_run);
    m_run->setTools(tools);
    for (RunData *data : {mainData, comparData}) {
        data->setLeverageCurve(tools.leverage);
        if (RunDataModel *model = data->model())
            model->setComparison(tools.comparison);
    }
    connect(m_run, &Run::closing, tools.lapFinder, &LapFinder::clearData);
    // The run on screen closes once a new file is read whole: a refused, failed or stopped
    // read leaves it open as it was, its laps and manual zeros included.
    connect(mainData->controller(), &RunController::fileLoaded, m_run, &Run::closeRun);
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

bool Jol::openRun(const QUrl &url)
{
    // Notes edits not saved are settled first; the run itself closes once the new file is
    // read (see the constructor).
    if (m_run->mainData()->isOpen() && !m_run->mainData()->notes()->settleUnsavedEdits())
        return false;
    m_run->mainData()->openRunAsync(url);
    return true;
}
