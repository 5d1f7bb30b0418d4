#include "export/exportrun.h"

#include "core/settings.h"
#include "run/run.h"

#include <QDebug>
#include <QProcess>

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
    const QString program = Settings::linkageExecutable();
    if (program.isEmpty()) {
        qWarning() << "Linkage Software isn't installed";
        return;
    }
    // An argument list, no shell: the path reaches the program as one argument, whatever it holds.
    if (!QProcess::startDetached(program, {filePath}))
        qWarning() << "Linkage Software could not be started";
}
