#include "tools/leveragedatamodel.h"

#include "tools/interpolationmodel.h"

LeverageDataModel::LeverageDataModel(QObject *parent)
    : QObject(parent)
    , m_interpolationModel(new InterpolationModel(this))
{
}

bool LeverageDataModel::isSet() const
{
    return m_isSet.loadAcquire() != 0;
}

void LeverageDataModel::setIsSet(bool set)
{
    if (m_isSet.fetchAndStoreOrdered(set ? 1 : 0) == (set ? 1 : 0))
        return;
    Q_EMIT isSetChanged();
}

InterpolationModel *LeverageDataModel::interpolationModel() const
{
    return m_interpolationModel;
}

void LeverageDataModel::loadDataIfFound()
{
}
