#pragma once

#include "core/chartsvisibmgr.h"
#include "runfile/runheader.h"

#include <QObject>

class RunController;
struct ReadFacts;
struct RunSensors;

// The writer of what the shared QML-facing singletons (CppUiLogic, ChartsVisibMgr,
// FeaturesManager) say of a run, on the GUI thread. The reader and the header below hand their
// values over (RunController::readTakenOver, RunHeader's HeaderMirror calls); this object is
// the one place that writes them into the singletons. Each run data has one.
class RunMirror : public QObject, public HeaderMirror
{
    Q_OBJECT

public:
    RunMirror(RunController *controller, RunHeader *header, QObject *parent);

    // Which chart flags a run's sensors raise belongs to the charts above this layer: the
    // application installs the mapping once, before the first run is read. Without it a read
    // leaves the chart flags as they are.
    using ChartFlagsMaker = ChartsVisibMgr::Flags (*)(const RunSensors &sensors);
    static void setChartFlagsMaker(ChartFlagsMaker maker);

    void mirrorRunType(const QString &runType) override;
    void mirrorSuspCount(int count) override;
    void mirrorBrakesType(const QString &type) override;

private:
    void takeOver(const ReadFacts &facts, bool showsRun);

    RunHeader *m_header = nullptr;
};
