/*
 * Stores one chosen characteristic and signals only when it really changes, so a binding that
 * writes the same value back stops there.
 */
#include "tools/mapcharacteristics.h"

#include "run/run.h"

MapCharacteristics::MapCharacteristics(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
}

int MapCharacteristics::characteristic() const
{
    return m_characteristic;
}

void MapCharacteristics::setCharacteristic(int characteristic)
{
    if (m_characteristic == characteristic)
        return;
    m_characteristic = characteristic;
    Q_EMIT characteristicChanged();
}
