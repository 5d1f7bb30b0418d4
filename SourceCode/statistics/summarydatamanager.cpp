#include "statistics/summarydatamanager.h"

SummaryDataManager::SummaryDataManager(QObject *parent)
    : QObject(parent)
{
}

QString SummaryDataManager::runName() const
{
    return m_runName;
}

void SummaryDataManager::setRunName(const QString &name)
{
    if (m_runName == name)
        return;
    m_runName = name;
    Q_EMIT runNameChanged();
}
