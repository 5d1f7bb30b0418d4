#pragma once

#include <QObject>
#include <QString>

class Run;
class RunData;

// Run exports (stand-in until they are built) and the start of the linkage-design program.
class ExportRun : public QObject
{
    Q_OBJECT

public:
    ExportRun(RunData *mainData, Run *parent);

    Q_INVOKABLE void invokeExport(int type);
    Q_INVOKABLE void openLinkageSoftware(const QString &filePath = QString());

private:
    RunData *m_mainData = nullptr;
};
