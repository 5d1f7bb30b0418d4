/*
 * Builds the main and comparison runs with the two tools that need only the main run, and takes
 * the remaining tools later through setTools. The getters hand out the stored pointers, while name
 * and closeRun act on the main run alone.
 */
#include "run/run.h"

#include "channels/suspensiondata.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/autotuning.h"
#include "run/selecpreviewcontroller.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"

Run::Run(QObject *parent)
    : QObject(parent)
{
    // Both runs come first, since the connection and the tools below use m_mainData. Passing this
    // as parent ties their lifetime to this object.
    m_mainData = new RunData(this);
    m_comparData = new RunData(this);
    // The UI logic tells QML about the main run; a comparison run read beside it keeps its
    // mode, suspension count and brakes type to itself.
    m_comparData->header()->setMirrorsUiLogic(false);
    // The run's name is the main run's.
    connect(m_mainData->summary(), &Summary::runNameChanged, this, &Run::nameChanged);
    m_autoTune = new AutoTuning(m_mainData, this);
    m_selecPreview = new SelecPreviewController(m_mainData, this);
}

void Run::setTools(const Tools &tools)
{
    // The properties are CONSTANT and no signal follows, so QML that read a tool before this call
    // would keep null.
    m_exportReport = tools.exportReport;
    m_leverage = tools.leverage;
    m_comparison = tools.comparison;
    m_lapFinder = tools.lapFinder;
    m_exportRun = tools.exportRun;
    m_mapCharacteristics = tools.mapCharacteristics;
}

ExportReport *Run::exportReport() const { return m_exportReport; }
Leverage *Run::leverage() const { return m_leverage; }
RunData *Run::mainData() const { return m_mainData; }
RunData *Run::comparData() const { return m_comparData; }
Comparison *Run::comparison() const { return m_comparison; }
LapFinder *Run::lapFinder() const { return m_lapFinder; }
AutoTuning *Run::autoTune() const { return m_autoTune; }
ExportRun *Run::exportRun() const { return m_exportRun; }
MapCharacteristics *Run::mapCharacteristics() const { return m_mapCharacteristics; }
SelecPreviewController *Run::selecPreview() const { return m_selecPreview; }

QString Run::name() const
{
    // Without an open main run the name is empty, whatever the summary still holds.
    if (!m_mainData->isOpen())
        return QString();
    return m_mainData->summary()->summaryData()->runName();
}

void Run::closeRun()
{
    // Directly connected slots run before the manual zeros are reset, so they still see the old
    // ones.
    Q_EMIT closing();
    m_mainData->suspensionData()->resetManualZeros();
}
