#pragma once

#include <QObject>

class QQmlEngine;
class Run;

// Stand-in until the PDF report export is built.
class ExportReport : public QObject
{
    Q_OBJECT

public:
    ExportReport(QQmlEngine *engine, Run *parent);

    Q_INVOKABLE void invokeExport();

private:
    QQmlEngine *m_engine = nullptr;
};
