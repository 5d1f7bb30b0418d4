#include "export/exportreport.h"

#include "run/run.h"

ExportReport::ExportReport(QQmlEngine *engine, Run *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

void ExportReport::invokeExport()
{
}
