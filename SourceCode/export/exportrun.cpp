#include "export/exportrun.h"

#include "run/run.h"

ExportRun::ExportRun(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
}

void ExportRun::invokeExport(int type)
{
    Q_UNUSED(type)
}

void ExportRun::openLinkageSoftware(const QString &filePath)
{
    Q_UNUSED(filePath)
}
