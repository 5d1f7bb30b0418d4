/*
 * Holds two counts that QML reads as properties; clearData() is the only method here that writes
 * them, setting both back to 0 through assignProperty().
 */
#include "tools/lapfinder.h"

#include "core/propertyassign.h"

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
    assignProperty(this, m_size, 0, &LapFinder::sizeChanged);
    assignProperty(this, m_sizeOfSplits, 0, &LapFinder::sizeOfSplitsChanged);
}
