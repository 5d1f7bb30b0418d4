#include "tools/lapfinder.h"

#include "run/run.h"

#include <QDebug>

LapFinder::LapFinder(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
}

int LapFinder::size() const
{
    return m_size;
}

int LapFinder::sizeOfSplits() const
{
    return m_sizeOfSplits;
}

void LapFinder::clearData()
{
    qDebug() << "LAP FINDER >>>>>> Clearing data.";
    if (m_size != 0) {
        m_size = 0;
        Q_EMIT sizeChanged();
    }
    if (m_sizeOfSplits != 0) {
        m_sizeOfSplits = 0;
        Q_EMIT sizeOfSplitsChanged();
    }
}
