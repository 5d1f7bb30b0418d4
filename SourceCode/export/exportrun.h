#pragma once

#include <QObject>
#include <QString>

class Run;
class RunData;

// Stand-in until the run exports are built.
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
